/*
 * Builds chunk-file bytes by hand and checks that setRecordInt and getRecordInt find a record by
 * tag and reach its indexed 32-bit value, returning false without touching the output when the tag
 * is missing, the index runs past the record, the stored length overruns the buffer or the buffer
 * is empty.
 */
#include "tools/host/ChunkFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Appends one record in host byte order: a 4-byte tag, a 4-byte length counting only the value
// bytes, then the values.
void record(std::vector<unsigned char>& bytes, int32_t tag, std::vector<int32_t> values) {
    int32_t length = static_cast<int32_t>(values.size() * 4);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(&tag);
    const unsigned char* l = reinterpret_cast<const unsigned char*>(&length);
    bytes.insert(bytes.end(), t, t + 4);
    bytes.insert(bytes.end(), l, l + 4);
    const unsigned char* v = reinterpret_cast<const unsigned char*>(values.data());
    bytes.insert(bytes.end(), v, v + length);
}

int32_t at(const std::vector<unsigned char>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
}

TEST(ChunkFile, SetsAnIntegerOfTheTaggedRecord) {
    std::vector<unsigned char> bytes;
    record(bytes, 258, {7, 7});
    // The first record takes 8 header bytes plus 2 × 4 value bytes, so this one starts at offset
    // 16 and its values at 16 + 8.
    record(bytes, chunk_file::kStatesTag, {0, 5, 3});
    ASSERT_TRUE(chunk_file::setRecordInt(bytes, chunk_file::kStatesTag, 0, 1));
    EXPECT_EQ(at(bytes, 16 + 8), 1);
    EXPECT_EQ(at(bytes, 16 + 12), 5);
    EXPECT_EQ(at(bytes, 8), 7);  // the other record is untouched
    int value = 0;
    ASSERT_TRUE(chunk_file::getRecordInt(bytes, chunk_file::kStatesTag, 1, value));
    EXPECT_EQ(value, 5);
}

TEST(ChunkFile, MissingOrDamagedRecordsAreReported) {
    std::vector<unsigned char> bytes;
    record(bytes, 258, {1});
    EXPECT_FALSE(chunk_file::setRecordInt(bytes, chunk_file::kStatesTag, 0, 1));
    EXPECT_FALSE(chunk_file::setRecordInt(bytes, 258, 1, 1));  // past the record
    std::vector<unsigned char> damaged;
    record(damaged, 258, {1});
    // A claimed length of 2^30 bytes runs far past the 12-byte buffer.
    int32_t hugeLength = 1 << 30;
    std::memcpy(&damaged[4], &hugeLength, 4);
    EXPECT_FALSE(chunk_file::setRecordInt(damaged, 258, 0, 1));
    std::vector<unsigned char> empty;
    EXPECT_FALSE(chunk_file::setRecordInt(empty, 258, 0, 1));
    int value = -7;
    EXPECT_FALSE(chunk_file::getRecordInt(bytes, 258, 1, value));
    EXPECT_FALSE(chunk_file::getRecordInt(damaged, 258, 0, value));
    EXPECT_FALSE(chunk_file::getRecordInt(empty, 258, 0, value));
    EXPECT_EQ(value, -7);
}

}  // namespace
