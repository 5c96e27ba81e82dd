// Failure reporting: status texts, the failure box and the fatal report.
#include "diagnostics/Diagnostics.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cerrno>

namespace {

// Checks the texts made from result codes, the filling of report messages, and what a reported
// failure leaves in the box and the log. ErrorText turns a code into words, FormatReport puts
// words and code into a message, and ReportFailure and ReportFatal send the outcome to both
// places. The Reporting fixture swaps the box for a recorder, so the tests can read its text.
TEST(ErrorText, KnownCodesErrnoAndFallbacks)
{
    // IDispatch numbers count from 0x80040200: 0x8004FFFF gives 0xFFFF - 0x200 = 65023, while
    // 0x80040200 itself would be #0 and counts as unknown. With 0x80070000 the low bits carry an
    // errno.
    const std::pair<uint32_t, const wchar_t*> cases[] = {
        {0x80004005u, L"Unspecified error"},
        {0x80020013u, L"Buffer too small."},
        {0x80070000u | ENOENT, L"No such file or directory"},
        {0x80040201u, L"IDispatch error #1"},
        {0x8004FFFFu, L"IDispatch error #65023"},
        {0x80040200u, L"Unknown error 0x80040200"},
        {0x87654321u, L"Unknown error 0x87654321"},
        {0x1u, L"Unknown error 0x1"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ErrorText(static_cast<HRESULT>(code)), text) << std::hex << code;
}

TEST(ErrorText, DisplayThatCannotBeOpenedIsNamed)
{
    const char* saved = std::getenv("DISPLAY");
    // Copied because setenv may invalidate what getenv returned. Afterwards `saved` is tested only
    // for null, since a variable that was unset must be unset again, not left empty.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":4711", 1);
    EXPECT_EQ(ErrorText(VT_E_NO_DISPLAY), L"The display \":4711\" could not be opened.");
    if (saved != nullptr)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

TEST(FormatReport, FillsTextsThenCode)
{
    EXPECT_EQ(FormatReport(Messages::kFillBuffer, {L"Buffer too small."}, DISP_E_BUFFERTOOSMALL),
              L"Unable to fill buffer with data.\nError code: Buffer too small. (0x80020013)");
    EXPECT_EQ(FormatReport(Messages::kFontWrapper, {L"Arial", L"Unspecified error"}, E_FAIL),
              L"Unable to create font wrapper for font \"Arial\".\nError code: Unspecified error (0x80004005)");
}

TEST(FormatReport, TextsWithPercentSignsAreNotReinterpreted)
{
    // The inserted text is data: formatted a second time, its own %X would take the code meant for
    // the last one.
    EXPECT_EQ(FormatReport(L"a %s b %X", {L"%s %X %n"}, 0x10), L"a %s %X %n b 10");
}

TEST(FormatReport, CutToTheBoxBuffer)
{
    const std::wstring longText(2000, L'x');
    // 511 is a buffer of 512 characters less the terminator.
    EXPECT_EQ(FormatReport(L"%s", {longText}, 0).size(), 511u);
}

class Reporting : public testing::Test {
protected:
    void SetUp() override
    {
        // The recorder's list is static, so boxes from an earlier test would still be counted.
        BoxRecorder::boxes.clear();
        diagnostics.showErrorBox = &BoxRecorder::Record;
        OpenLogFile(diagnostics);
    }
    ScratchFolder folder;
    Diagnostics diagnostics;
};

TEST_F(Reporting, ReportFailureLogsShowsAndReturnsTheCode)
{
    Log(diagnostics, LineKind::Progress, true, L"Filling...");
    EXPECT_EQ(ReportFailure(diagnostics, DISP_E_BUFFERTOOSMALL, Messages::kFillBuffer), DISP_E_BUFFERTOOSMALL);
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0], "Unable to fill buffer with data.\nError code: Buffer too small. (0x80020013)");
    // The first 11 characters of the progress line are not compared. That line ends without a
    // newline, so the error follows it directly.
    EXPECT_EQ(folder.Read("log.txt").substr(11), "Filling...ERROR: 0x80020013\n");
}

TEST_F(Reporting, SpecificThenFatalGiveTwoBoxesAndTwoErrorLines)
{
    ReportFailure(diagnostics, E_FAIL, Messages::kFontFactory);
    // The fatal box carries no error code line, but the code still goes to the log, which is why
    // two equal lines are expected there.
    ReportFatal(diagnostics, E_FAIL, Messages::kFatalFonts);
    ASSERT_EQ(BoxRecorder::boxes.size(), 2u);
    EXPECT_EQ(BoxRecorder::boxes[0], "Unable to create font wrapper factory.\nError code: Unspecified error (0x80004005)");
    EXPECT_EQ(BoxRecorder::boxes[1], "Fonts initialization failed! Program will now terminate.");
    EXPECT_EQ(folder.Read("log.txt"), "ERROR: 0x80004005\nERROR: 0x80004005\n");
}

} // namespace
