// WavFile: the sounds' reader on well-formed files of each kind it takes and
// on damaged ones, which it refuses with what is wrong.
#include "audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds small WAV files in memory, byte by byte, and checks what ParseWav makes of them: the
// samples of good files, the exact error text of damaged ones. The helpers nest from the inside
// out: Put16 and Put32 append little-endian numbers, Chunk and Format frame them, Riff adds the
// outer header, and Parse hands the bytes to the reader. The builders check nothing, so a test can
// ask for zero channels or a 24-bit depth and get a file that is wrong in just that respect.
void Put16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The low half goes first, so the four bytes come out little-endian: 0x00010002 is written as 02
// 00 01 00.
void Put32(std::string& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// The id must have at least four characters, as exactly four are copied. The size field holds the
// body's own length while an odd body gets a pad byte after it: "odd" is written with size 3 but
// takes 4 + 4 + 3 + 1 = 12 bytes.
std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2 == 1)
        out += '\0';
    return out;
}

// Byte rate and frame size are worked out from the other fields: 44100 Hz stereo at 16 bits gives
// 176400 bytes a second and 4 bytes a frame. With extensible set, the tag moves into the
// sub-format and the body grows from 16 to 40 bytes.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false)
{
    std::string body;
    Put16(body, extensible ? 0xFFFE : tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * channels * bits / 8);
    Put16(body, static_cast<uint16_t>(channels * bits / 8));
    Put16(body, bits);
    if (extensible) {
        // The length of what follows this field: 2 bytes of valid bits, 4 of channel mask and 16
        // of sub-format make 22.
        Put16(body, 22);
        Put16(body, bits);
        Put32(body, 0);
        Put16(body, tag); // the sub-format GUID's first two bytes
        body += std::string(14, '\x10');
    }
    return Chunk("fmt ", body);
}

std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the eight bytes of
    // "RIFF" and the size itself.
    Put32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

bool Parse(const std::string& file, WavSound& sound, std::string& error)
{
    return ParseWav({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, sound, error);
}

TEST(WavFile, ReadsSixteenAndEightBitMonoAndStereoPastOtherChunks)
{
    std::string samples;
    // The cast to unsigned keeps the bit pattern, so -32768 goes out as 0x8000, bytes 00 80.
    for (int16_t v : {int16_t{0}, int16_t{1000}, int16_t{-32768}, int16_t{32767}})
        Put16(samples, static_cast<uint16_t>(v));
    WavSound sound;
    std::string error;
    // The three-byte LIST body puts a pad byte before the format chunk; a reader that did not skip
    // it would look for "fmt " one byte too early.
    ASSERT_TRUE(Parse(Riff(Chunk("LIST", "odd") + Format(1, 2, 44100, 16) + Chunk("data", samples)), sound, error)) << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{0, 1000, -32768, 32767}));

    // The length is given because the literal starts with a zero byte. Eight-bit samples are
    // unsigned around 128 and are scaled by 256: 0 gives -32768, 128 gives 0, and 255 gives 127 *
    // 256 = 32512.
    ASSERT_TRUE(Parse(Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string("\x00\x80\xFF", 3))), sound, error)) << error;
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{-32768, 0, 32512}));

    ASSERT_TRUE(Parse(Riff(Format(1, 1, 22050, 16, true) + Chunk("data", samples)), sound, error)) << error;
    EXPECT_EQ(sound.samples.size(), 4u) << "WAVE_FORMAT_EXTENSIBLE with the PCM sub-format";
}

// The caller's error string from a refused file says nothing of the next
// one: a good file after a bad one reads.
TEST(WavFile, AnEarlierRefusalDoesNotRefuseTheNextFile)
{
    // Both objects are shared by the two calls on purpose, so the second starts with the first
    // one's error still in the string.
    WavSound sound;
    std::string error;
    ASSERT_FALSE(Parse(Riff(Format(1, 1, 8000, 24) + Chunk("data", std::string(6, '\x01'))), sound, error));
    EXPECT_TRUE(Parse(Riff(Format(1, 1, 8000, 16) + Chunk("data", std::string(4, '\x01'))), sound, error)) << error;
    EXPECT_EQ(sound.samples.size(), 2u);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct DamagedCase {
    const char* name;
    std::string file;
    std::string error;
};

class DamagedWav : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWav, IsRefusedWithWhatIsWrong)
{
    WavSound sound;
    // A marker that no case's file contains, so any write to the sound before the refusal would
    // show.
    sound.rate = 7;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().file, sound, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(sound.rate, 7) << "a refused file leaves the sound as it was";
}

// A well-formed data chunk, so that a case using it is refused for its format or for the order of
// its chunks.
const std::string kData = Chunk("data", std::string(8, '\x01'));

// Sizes are chosen to break one rule each. Cutting at 30 bytes leaves 12 of RIFF header, 8 of
// chunk header and only 10 of the 16 format bytes. The three data bytes of the last case are fewer
// than one 4-byte stereo frame.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWav,
    testing::Values(
        DamagedCase{"empty", "", "not a RIFF/WAVE file"},
        DamagedCase{"not_wave", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
        DamagedCase{"chunk_past_the_end", Riff(Format(1, 1, 8000, 16)).substr(0, 30), "a chunk runs past the end of the file"},
        DamagedCase{"data_size_past_the_end", Riff(Format(1, 1, 8000, 16) + "data\xFF\xFF\xFF\x7F" + "ab"), "a chunk runs past the end of the file"},
        DamagedCase{"short_format", Riff(Chunk("fmt ", "abc") + kData), "the format chunk is too short"},
        DamagedCase{"float_samples", Riff(Format(3, 1, 8000, 32) + kData), "not PCM (format 3)"},
        DamagedCase{"three_channels", Riff(Format(1, 3, 8000, 16) + kData), "3 channels (1 or 2 are read)"},
        DamagedCase{"no_channels", Riff(Format(1, 0, 8000, 16) + kData), "0 channels (1 or 2 are read)"},
        DamagedCase{"24_bit", Riff(Format(1, 1, 8000, 24) + kData), "24-bit samples (8 or 16 are read)"},
        DamagedCase{"zero_rate", Riff(Format(1, 1, 0, 16) + kData), "a rate of 0 frames a second"},
        DamagedCase{"huge_rate", Riff(Format(1, 1, 4000000, 16) + kData), "a rate of 4000000 frames a second"},
        DamagedCase{"data_first", Riff(kData + Format(1, 1, 8000, 16)), "the data comes before the format"},
        DamagedCase{"no_data", Riff(Format(1, 1, 8000, 16)), "no data chunk"},
        DamagedCase{"no_format", Riff(Chunk("LIST", "x")), "no format chunk"},
        DamagedCase{"no_whole_frame", Riff(Format(1, 2, 8000, 16) + Chunk("data", "abc")), "no samples"}),
    [](const testing::TestParamInfo<DamagedCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
