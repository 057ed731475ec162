// The plan's bytes as they are read back: a plan whose digest is right is
// still read only as far as its bytes hold what it says it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/digest.h"
#include "plan/plan.h"

namespace {

// The bytes with the four at offset at set to count, and the digest behind
// them made right again.
std::string WithCount(std::string bytes, std::size_t at, std::uint32_t count) {
    bytes.resize(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    const std::uint64_t digest = DigestOfBytes(bytes.data(), bytes.size());
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((digest >> (8 * i)) & 0xFF);
    return bytes;
}

// A plan of no entries and no digests ends in their two counts and the digest.
// Either count set beyond what the bytes behind it can hold, the digest made
// right: no whole plan, and nothing is made of the count.
TEST(Plan, ACountBeyondItsBytesIsNoWholePlan) {
    Plan plan;
    plan.Kind = PlanKind::Deletion;
    plan.Source.DosName = "C:\\DATA\\SRC.dir";
    const std::string bytes = EncodePlan(plan);
    Plan read;
    ASSERT_TRUE(DecodePlan(bytes, read));
    const struct {
        const char *Name;
        std::size_t At;
    } counts[] = {{"the entries'", bytes.size() - 16}, {"the digests'", bytes.size() - 12}};
    for (const auto &c : counts)
        for (std::uint32_t count : {1u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << c.Name << " count " << count);
            EXPECT_FALSE(DecodePlan(WithCount(bytes, c.At, count), read));
        }
}

} // namespace
