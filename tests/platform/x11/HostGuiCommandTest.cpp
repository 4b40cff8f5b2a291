// tarvon-host's gui command with the test plug-in: the editor shows in the
// host's window, the screenshot holds its panel, and the host closes by
// itself after the given time.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdlib>
#include <string>

#include "EmbeddingHost.h"
#include "TempDir.h"
#include "platform/os/ProcessRunner.h"

#ifdef TARVON_HOST_EXE

namespace {

TEST(HostGuiCommand, ShowsTheEditorSavesAScreenshotAndCloses) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    x11test::PointerLock lock;   // its window would lie under other tests' pointer
    testsupport::TempDir dir;
    const std::string shot = dir.file("editor.png");
    // A sanitizer build of the host checks for leaks at its exit.
    setenv("LSAN_OPTIONS", "suppressions=" TARVON_SOURCE_DIR "/tests/platform/x11/fontconfig-leaks.supp", 0);
    SystemProcessRunner runner;
    ProcessOptions options;
    options.timeoutMs = 30000;
    const ProcessResult r = runner.run(
        {TARVON_HOST_EXE, "gui", TARVON_TEST_EDITOR_PLUGIN, "--seconds", "0.5", "--out", shot, "--quiet"}, options);
    ASSERT_EQ(r.status, ProcessResult::kExited);
    ASSERT_EQ(r.exitCode, 0);

    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 300);
    EXPECT_EQ(cairo_image_surface_get_height(image), 160);
    // The panel's background colour (40, 44, 52) fills a corner.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const uint32_t corner = *reinterpret_cast<const uint32_t*>(data + 5 * cairo_image_surface_get_stride(image) + 5 * 4);
    EXPECT_EQ(corner & 0xffffff, (40u << 16) | (44u << 8) | 52u);
    cairo_surface_destroy(image);
}

}  // namespace

#endif
