// SANE's test backend, reached through a configuration of the test's own:
// dll.conf names only the test backend, and test.conf says what it scans.

#include "SaneConfig.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "scan/Sources.h"

#include <QImage>

using host::scan::AcquireSettings;
using host::scan::SourceFault;
using host::scan::SourceKind;

namespace {

// Every test sets the configuration first and creates its sources afterwards, since the backend
// takes its devices and their defaults from it. The configuration is a member, so it lasts until
// the test is over.
class SaneTest : public MachineTest {
protected:
    // One device that scans 50 dots per inch of its default area.
    void testConf(const QByteArray& more = {}) {
        // Later lines are added to these two, so a test can make the device fail without repeating
        // the rest.
        sane_.use("number_of_devices 1\nresolution 50\n" + more);
    }
    SaneConfig sane_;
};

// The area is given in inches: 200 / 25.4 is about 7.874.
TEST_F(SaneTest, TheTestScannerIsListedWithItsAreaAndFeeder) {
    testConf();
    auto sources = host::scan::createSaneSources();
    const auto list = sources->list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, QStringLiteral("Noname frontend-tester"));
    EXPECT_EQ(list[0].kind, SourceKind::Scanner);
    // Its geometry runs to 200 mm both ways.
    EXPECT_NEAR(list[0].areaWidth, 200 / 25.4, 1e-3);
    EXPECT_NEAR(list[0].areaHeight, 200 / 25.4, 1e-3);
    EXPECT_TRUE(list[0].hasFeeder);
    EXPECT_TRUE(list[0].hasColour);
    EXPECT_TRUE(sources->isOnline(0));
    // There is one device, so index 1 is past the end of the list; the answer is no and not a
    // failure.
    EXPECT_FALSE(sources->isOnline(1));
}

// The SANE name is added only when models clash: a single device is listed as Noname
// frontend-tester and nothing more.
TEST_F(SaneTest, TwoDevicesOfOneModelAreToldApartBySaneNames) {
    sane_.use("number_of_devices 2\n");
    const auto list = host::scan::createSaneSources()->list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("Noname frontend-tester (test:0)"));
    EXPECT_EQ(list[1].name, QStringLiteral("Noname frontend-tester (test:1)"));
}

TEST_F(SaneTest, AScanIsItsAreaAtItsResolutionInGreyOrColour) {
    testConf();
    auto sources = host::scan::createSaneSources();
    ASSERT_EQ(sources->list().size(), 1u);
    // Default settings scan in grey. Parts of a dot are cut off, not rounded: 80 / 25.4 * 50 is
    // 157.48 and gives 157, and 100 / 25.4 * 50 is 196.85 and gives 196.
    host::scan::Acquisition grey = sources->acquire(0, {});
    EXPECT_EQ(grey.fault, SourceFault::None);
    ASSERT_EQ(grey.images.size(), 1u);
    // 80 by 100 mm at 50 dots per inch.
    EXPECT_EQ(grey.images[0].image.size(), QSize(157, 196));
    EXPECT_EQ(grey.images[0].image.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(grey.images[0].dpiX, 50);

    AcquireSettings colour;
    colour.colour = true;
    host::scan::Acquisition rgb = sources->acquire(0, colour);
    ASSERT_EQ(rgb.images.size(), 1u);
    EXPECT_EQ(rgb.images[0].image.format(), QImage::Format_RGB888);
}

// With an empty configuration the backend's own defaults hold, two devices and a single pixel.
// This shows that the sizes in the other tests come from testConf.
TEST_F(SaneTest, WithoutItsConfigurationTheBackendScansOnePixel) {
    sane_.use(QByteArray());
    auto sources = host::scan::createSaneSources();
    ASSERT_EQ(sources->list().size(), 2u);
    const host::scan::Acquisition scan = sources->acquire(0, {});
    ASSERT_EQ(scan.images.size(), 1u);
    EXPECT_EQ(scan.images[0].image.size(), QSize(1, 1));
}

TEST_F(SaneTest, TheFeederGivesEveryPageItHoldsOrOne) {
    testConf();
    auto sources = host::scan::createSaneSources();
    ASSERT_EQ(sources->list().size(), 1u);
    AcquireSettings feeder;
    feeder.useFeeder = true;
    // The feeder alone gives one page for each call; allPages is what makes the acquisition go on.
    EXPECT_EQ(sources->acquire(0, feeder).images.size(), 1u);
    feeder.allPages = true;
    const host::scan::Acquisition all = sources->acquire(0, feeder);
    // The test backend's feeder holds ten pages.
    EXPECT_EQ(all.images.size(), 10u);
    // Running out of paper after the last page is the normal end. With no page scanned at all, the
    // same state is the NoDocuments fault of the next test.
    EXPECT_EQ(all.fault, SourceFault::None);
}

TEST_F(SaneTest, TheDevicesFaultsStopTheAcquisition) {
    const struct {
        const char* code;
        SourceFault fault;
    } cases[] = {
        {"SANE_STATUS_JAMMED", SourceFault::Jammed},
        {"SANE_STATUS_NO_DOCS", SourceFault::NoDocuments},
        {"SANE_STATUS_IO_ERROR", SourceFault::DeviceError},
    };
    for (const auto& c : cases) {
        // Written anew for each case and before the sources are created. The device is still
        // listed; the fault shows only when it scans.
        testConf(QByteArray("read-status-code \"") + c.code + "\"\n");
        auto sources = host::scan::createSaneSources();
        ASSERT_EQ(sources->list().size(), 1u) << c.code;
        const host::scan::Acquisition scan = sources->acquire(0, {});
        EXPECT_TRUE(scan.images.empty()) << c.code;
        EXPECT_EQ(scan.fault, c.fault) << c.code;
    }
}

TEST_F(SaneTest, ASavedScanIsANewJpegThatNeverReplacesAFile) {
    testConf();
    auto sources = host::scan::createSaneSources();
    ASSERT_EQ(sources->list().size(), 1u);
    const host::scan::Acquisition scan = sources->acquire(0, {});
    ASSERT_EQ(scan.images.size(), 1u);
    const QString path = QStringLiteral("C:\\My Documents\\1.jpg");
    ASSERT_TRUE(host::scan::saveAsNewJpeg(scan.images[0], path, 100).ok());
    QImage saved;
    ASSERT_TRUE(saved.loadFromData(readFile(path), "JPEG"));
    EXPECT_EQ(saved.size(), QSize(157, 196));
    // JPEG resolution comes back from Qt as whole dots per metre: 50 per inch is 1968.5, so the
    // value read is slightly off and needs the tolerance.
    EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, 50, 0.1);

    const QString taken = writeFile(QStringLiteral("C:\\My Documents\\2.jpg"), "a picture");
    // The refusal must also leave the file as it was, so its bytes are read again below.
    EXPECT_EQ(host::scan::saveAsNewJpeg(scan.images[0], taken, 100).code(),
              host::ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(taken), QByteArray("a picture"));
}

} // namespace
