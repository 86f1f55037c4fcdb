// What the browser toolchain's libc++ 13 lacks of C++20, in one place: it has coroutines only as
// <experimental/coroutine>. Code names these through hr:: so one source builds with both libraries.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace hr {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace hr {
namespace coro = std::experimental;
}
#endif
