#include "WatcherFixture.h"
#include "ui/ModalScript.h"

using host::devices::VolumeWatcher;
using host::ui::DBT_DEVICEREMOVECOMPLETE;
using host::ui::Dialog;
using host::ui::ModalScript;
using host::ui::VolumeBroadcast;

namespace {

// A window that writes down the broadcasts it hears and can run another
// window modally from its initialisation, as the program's windows nest.
class RecordingDialog : public Dialog {
    Q_OBJECT
public:
    RecordingDialog(QString name, std::vector<QString>* log) : name_(std::move(name)), log_(log) {}
    std::function<void()> onInit;
    bool OnVolumeBroadcast(const VolumeBroadcast& broadcast) override {
        log_->push_back(name_ + QStringLiteral(" %1").arg(broadcast.unitMask, 0, 16));
        return false;
    }

protected:
    bool OnInitDialog() override {
        if (onInit)
            onInit();
        return true;
    }

private:
    QString name_;
    std::vector<QString>* log_;
};

class InnerDialog : public RecordingDialog {
    Q_OBJECT
public:
    using RecordingDialog::RecordingDialog;
};

} // namespace

class DeliveryTest : public WatcherTest {};

TEST_F(DeliveryTest, EveryOpenWindowHearsOnceOutermostFirstThenTheSignal) {
    std::vector<QString> log;
    RecordingDialog outer(QStringLiteral("outer"), &log);
    InnerDialog inner(QStringLiteral("inner"), &log);
    RecordingDialog closed(QStringLiteral("never shown"), &log);
    QObject::connect(&watcher(), &VolumeWatcher::volumeBroadcast, &outer,
                     [&](unsigned, quint32 mask) {
                         log.push_back(QStringLiteral("signal %1").arg(mask, 0, 16));
                     });
    outer.onInit = [&] { inner.DoModal(); };
    ModalScript::expect<InnerDialog>(
        [&](InnerDialog&) { watcher().injectForTests(DBT_DEVICEREMOVECOMPLETE, 0x10); });
    ModalScript::expect<RecordingDialog>([](RecordingDialog&) {});
    outer.DoModal();
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("outer 10"), QStringLiteral("inner 10"),
                                         QStringLiteral("signal 10")}));
}

// The inner window ends when the outer one hears of the removal (as a tool
// dialog does when its owner cancels it); it must not hear the same removal
// again while its modal loop unwinds.
TEST_F(DeliveryTest, WindowsThatEndedMeanwhileAreSkipped) {
    std::vector<QString> log;
    InnerDialog inner(QStringLiteral("inner"), &log);
    struct ClosingOuter : RecordingDialog {
        using RecordingDialog::RecordingDialog;
        Dialog* closes = nullptr;
        bool OnVolumeBroadcast(const VolumeBroadcast& broadcast) override {
            closes->EndDialog(host::ui::IDCANCEL);
            return RecordingDialog::OnVolumeBroadcast(broadcast);
        }
    } outer(QStringLiteral("outer"), &log);
    outer.closes = &inner;
    outer.onInit = [&] { inner.DoModal(); };
    ModalScript::expect<InnerDialog>(
        [&](InnerDialog&) { watcher().injectForTests(DBT_DEVICEREMOVECOMPLETE, 0x10); });
    ModalScript::expect<RecordingDialog>([](RecordingDialog&) {});
    outer.DoModal();
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("outer 10")});
}

#include "DeliveryTest.moc"
