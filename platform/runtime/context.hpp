// The object that outlives every screen; elements reach it through the runtime.
#pragma once

namespace ht {

class RuntimeContext {
  public:
    RuntimeContext() = default;
    RuntimeContext(const RuntimeContext&) = delete;
    RuntimeContext& operator=(const RuntimeContext&) = delete;
    virtual ~RuntimeContext() = default;
};

}  // namespace ht
