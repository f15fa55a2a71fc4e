#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "patterns/slide_interlude.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Calls the pattern's renderer itself, past the dispatch, which would skip an empty client for it.
void PaintWithItsRenderer(QImage& surface, int pattern, const QRect& client) {
    const CPatternRow* row = FindPatternRow(pattern);
    ASSERT_NE(row, nullptr) << pattern;
    CQuillon quillon;
    const CUserContent content = ReadUserContent(nullptr);
    QPainter painter(&surface);
    CRenderContext context{painter, surface, client, quillon, row->parameter, content};
    row->renderer(context);
}

TEST(DispatchTest, EveryRendererLeavesTheSurfaceAloneOnAnEmptyClient) {
    for (const QRect client : {QRect(0, 0, 0, 5), QRect(0, 0, 5, 0), QRect(0, 0, 0, 0)}) {
        for (int p = 0; p <= kLastPattern; ++p) {
            if (CPatternCatalogue::IsSlideInterlude(p))
                continue; // the window skips them like every other renderer; only the direct call draws
            QImage surface(5, 5, QImage::Format_RGB32);
            surface.fill(0xFF123456);
            PaintWithItsRenderer(surface, p, client);
            EXPECT_EQ(CountOther(surface, surface.rect(), 0xFF123456), 0)
                << p << " at " << client.width() << "x" << client.height();
        }
    }
}

// The window's own path skips an empty client for every number, slide interludes included.
TEST(DispatchTest, AnEmptyClientPaintsNothing) {
    for (const QRect client : {QRect(0, 0, 0, 5), QRect(0, 0, 5, 0)}) {
        for (int p = 0; p <= kLastPattern; ++p) {
            QImage surface(5, 5, QImage::Format_RGB32);
            surface.fill(0xFF123456);
            PaintOver(surface, p, client);
            EXPECT_EQ(CountOther(surface, surface.rect(), 0xFF123456), 0)
                << p << " at " << client.width() << "x" << client.height();
        }
    }
}

TEST(DispatchTest, SlideInterludesAndOnlyThemUseTheSlideRenderer) {
    for (int p = 0; p <= kLastPattern; ++p) {
        ASSERT_NE(FindRenderer(p), nullptr) << p;
        EXPECT_EQ(FindRenderer(p) == RenderSlideInterlude, FindPatternRow(p)->category == nullptr) << p;
    }
    EXPECT_EQ(FindRenderer(-1), nullptr);
    EXPECT_EQ(FindRenderer(kLastPattern + 1), nullptr);
}

} // namespace
