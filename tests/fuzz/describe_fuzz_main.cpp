// The description reader's entry under the name libFuzzer calls.
#include <cstddef>
#include <cstdint>

int FuzzDescription(const std::uint8_t *data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    return FuzzDescription(data, size);
}
