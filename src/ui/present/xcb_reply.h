#pragma once

#include <cstdlib>
#include <memory>

namespace vistrel {

// An xcb reply or error, which its receiver frees with free().
struct CXcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using CReply = std::unique_ptr<T, CXcbFree>;

} // namespace vistrel
