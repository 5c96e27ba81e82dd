// The mix on OpenAL Soft's null driver: a missing or unreadable sound is
// silent alone and named alone; the loop voices follow the platforms
// nearest the listener and a platform still among them keeps its voice; a
// world made anew starts the figures over.
#include "audio/SoundBank.h"
#include "audio/Voices.h"
#include "diagnostics/Diagnostics.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The lines logged, as the console would show them.
struct LoggedLines {
    static void Write(void* target, LineKind, std::wstring_view text)
    {
        static_cast<LoggedLines*>(target)->text.append(text);
    }
    std::wstring text;
};

class Voices : public testing::Test {
protected:
    void SetUp() override
    {
        folder.CopyData();
        diagnostics.console = {&LoggedLines::Write, &logged};
    }
    void TearDown() override { ReleaseAudio(audio); }

    void Mix(Float3 listener, uint64_t generation = 0)
    {
        AudioFrame frame;
        frame.eye = listener;
        frame.volumes = {100, 100, 100};
        MixFrame(audio, heard, generation, frame);
    }

    bool Hums(size_t platform) const
    {
        return std::find(audio.loopPlatforms.begin(), audio.loopPlatforms.end(), platform) != audio.loopPlatforms.end();
    }

    ScratchFolder folder;
    Diagnostics diagnostics;
    LoggedLines logged;
    AudioState audio;
    WorldHearing heard;
};

TEST_F(Voices, AMissingOrUnreadableSoundIsSilentAloneAndNamedAlone)
{
    std::filesystem::remove("Sounds/step.wav");
    std::string wide; // a 24-bit file: read by other tools, refused here
    const auto put = [&wide](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wide += static_cast<char>(value >> (8 * i));
    };
    wide += "RIFF";
    put(4 + 24 + 8 + 6, 4);
    wide += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(24000, 4), put(3, 2), put(24, 2);
    wide += "data";
    put(6, 4);
    wide += std::string(6, '\x01');
    folder.Write("Sounds/jump.wav", wide);

    InitAudio(audio, diagnostics);
    ASSERT_TRUE(audio.open);
    EXPECT_EQ(audio.buffers[static_cast<size_t>(SoundId::Step)], nullptr);
    EXPECT_EQ(audio.buffers[static_cast<size_t>(SoundId::Jump)], nullptr);
    for (const SoundId loaded : {SoundId::Land, SoundId::Hit, SoundId::Platform, SoundId::Music})
        EXPECT_NE(audio.buffers[static_cast<size_t>(loaded)], nullptr) << static_cast<int>(loaded);
    EXPECT_NE(logged.text.find(L"Could not read Sounds/step.wav: "), std::wstring::npos);
    EXPECT_NE(logged.text.find(L"Could not read Sounds/jump.wav: 24-bit samples"), std::wstring::npos);
    EXPECT_EQ(std::count(logged.text.begin(), logged.text.end(), L'\n'), 2) << std::string(logged.text.begin(), logged.text.end());
}

TEST_F(Voices, TheNearestPlatformsHumAndOneStillAmongThemKeepsItsVoice)
{
    InitAudio(audio, diagnostics);
    ASSERT_TRUE(audio.open);
    for (int i = 0; i < 8; ++i) // a row of platforms 10 m apart along x
        heard.hums.push_back({10.0f * static_cast<float>(i), 0.0f, 0.0f});
    Mix({72.0f, 0.0f, 0.0f}); // by the far end: platforms 7, 6, 5 and 4 are nearest
    for (size_t platform : {4u, 5u, 6u, 7u})
        EXPECT_TRUE(Hums(platform)) << platform;
    EXPECT_FALSE(Hums(0)) << "the first in the list is far";
    const auto voiceOf = [this](size_t platform) {
        return std::find(audio.loopPlatforms.begin(), audio.loopPlatforms.end(), platform) - audio.loopPlatforms.begin();
    };
    const auto fourth = voiceOf(4);

    Mix({38.0f, 0.0f, 0.0f}); // now 4, 3, 5 and 2
    for (size_t platform : {2u, 3u, 4u, 5u})
        EXPECT_TRUE(Hums(platform)) << platform;
    EXPECT_FALSE(Hums(7));
    EXPECT_EQ(voiceOf(4), fourth) << "a platform still near goes on in its voice";
    for (int v = kFirstLoopVoice; v < kFirstLoopVoice + kLoopVoiceCount; ++v)
        EXPECT_TRUE(audio.voices[static_cast<size_t>(v)].busy);

    heard.hums.resize(2); // fewer platforms than voices
    Mix({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(std::count(audio.loopPlatforms.begin(), audio.loopPlatforms.end(), kNoPlatform), kLoopVoiceCount - 2);
}

TEST_F(Voices, AWorldMadeAnewStartsTheFiguresOverAndItsSoundsAreTaken)
{
    InitAudio(audio, diagnostics);
    heard.events.push_back({WorldSound::Hit, 0.5f, 1.0f, {1.0f, 0.0f, 0.0f}, 3});
    Mix({}, 0);
    EXPECT_EQ(audio.events, 1u);
    EXPECT_TRUE(heard.events.empty()) << "the mix takes what it plays";
    const uint64_t hash = audio.eventHash;
    heard.events.push_back({WorldSound::Hit, 0.5f, 1.0f, {1.0f, 0.0f, 0.0f}, 3});
    Mix({}, 1); // the same sound in a world made anew
    EXPECT_EQ(audio.events, 1u);
    EXPECT_EQ(audio.eventHash, hash) << "counted from the start again";
}

} // namespace
