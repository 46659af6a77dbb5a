// Trace spans as the page's performance measures (see web_trace.hpp).
#include "platform/runtime/web_trace.hpp"

#include <emscripten.h>

namespace ht {

namespace {

EM_JS(double, trace_start, (), { return globalThis.htTrace ? performance.now() : -1; });
EM_JS(void, trace_end, (const char* name, double start),
      { performance.measure(UTF8ToString(name), {start : start, end : performance.now()}); });

}  // namespace

TraceSpan::TraceSpan(const char* name) : name_(name), start_(trace_start()) {}

TraceSpan::~TraceSpan() {
    if (start_ >= 0) {
        trace_end(name_, start_);
    }
}

}  // namespace ht
