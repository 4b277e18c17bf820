/*
 * Carries bytes between C++ memory and JavaScript arrays, and turns the core's exceptions into
 * {error} objects that the page can test for.
 */
#include "page/binding.h"

#include <new>

#include "failure/failure.h"

namespace crcsmth {

using emscripten::val;

std::vector<std::byte> BytesOf(const val& array) {
  std::vector<std::byte> bytes(array["length"].as<std::size_t>());
  // The view aliases the vector's memory, so set() writes straight into it. The vector is sized
  // first because an allocation that grows the WebAssembly heap would detach the view.
  val(emscripten::typed_memory_view(
          bytes.size(), reinterpret_cast<std::uint8_t*>(bytes.data())))
      .call<void>("set", array);
  return bytes;
}

val ArrayOf(std::span<const std::uint8_t> bytes) {
  // Constructing a Uint8Array from another typed array copies its elements.
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

val ArrayOf(std::span<const std::byte> bytes) {
  return ArrayOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           bytes.size()));
}

val ArrayOf(std::string_view bytes) {
  return ArrayOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           bytes.size()));
}

val Refusal(const std::string& reason) {
  val result = val::object();
  result.set("error", reason);
  return result;
}

val Attempt(const std::function<val()>& step) {
  // Only these two exception types become refusals; others pass through to the caller.
  try {
    return step();
  } catch (const Failure& failure) {
    return Refusal(failure.what());
  } catch (const std::bad_alloc&) {
    return Refusal("out of memory");
  }
}

}  // namespace crcsmth
