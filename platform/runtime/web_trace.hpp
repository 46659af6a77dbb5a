// Named time spans of the browser build's frames, for the benchmark to see what a long frame
// spent its time on: performance.measure entries, made only while the page asks for them
// (globalThis.htTrace); a desktop build has none and pays nothing.
#pragma once

namespace ht {

#ifdef __EMSCRIPTEN__
class TraceSpan {
  public:
    explicit TraceSpan(const char* name);
    ~TraceSpan();
    TraceSpan(const TraceSpan&) = delete;
    TraceSpan& operator=(const TraceSpan&) = delete;

  private:
    const char* name_;
    double start_ = -1;  // ms; negative: not traced
};
#else
class TraceSpan {
  public:
    explicit TraceSpan(const char* /*name*/) {}
};
#endif

}  // namespace ht
