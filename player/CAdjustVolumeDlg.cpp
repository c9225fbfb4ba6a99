/*
 * Wires a slider both ways to the sound mixer: moving it sets the volume at once, and a change the
 * mixer reports moves the slider. OnInitDialog opens the first mixer device and looks for its
 * volume control; hasControl_ records whether both worked, and without it the slider is disabled
 * and a line of text says why. The Mute box touches only musicOff, which the caller sets before
 * DoModal and reads after OK.
 */
#include "CAdjustVolumeDlg.h"

#include "sound/Mixer.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using host::ui::placeControl;

CAdjustVolumeDlg::CAdjustVolumeDlg(QWidget* parent)
    : host::ui::Dialog(parent), slider_(new QSlider(Qt::Horizontal, this)),
      mute_(new QCheckBox(QStringLiteral("Mute"), this)), noMixer_(new QLabel(this)),
      mixer_(new host::sound::Mixer(this)) {
    setWindowTitle(QStringLiteral("Adjust Volume"));
    // The template's own face: the places of its controls were measured in it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setTemplateSize(197, 55);
    setFixedSize(size());
    slider_->setObjectName(QString::number(IDC_SLIDER));
    slider_->setGeometry(1, 15, 290, 23);
    placeControl(mute_, IDC_MUTE, 7, 36, 50, 12);
    placeControl(noMixer_, IDC_NO_MIXER, 7, 2, 183, 8);
    noMixer_->hide();
    const auto [ok] =
        host::ui::placeButtonRow(this, 35, {{QStringLiteral("OK"), host::ui::IDOK, 140}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(mute_, &QCheckBox::toggled, this, [this](bool checked) { musicOff = checked ? 1 : 0; });
    connect(slider_, &QSlider::valueChanged, this, [this] { SetVolume(); });
    connect(mixer_, &host::sound::Mixer::volumeChanged, this, [this] { GetVolume(); });
}

CAdjustVolumeDlg::~CAdjustVolumeDlg() {
    mixer_->close();
}

bool CAdjustVolumeDlg::OnInitDialog() {
    // The order matters: the control is looked for only in a mixer that opened, and SetVolume does
    // nothing until this is true.
    hasControl_ = OpenMixer() && FindVolumeControl();
    if (hasControl_) {
        slider_->setRange(int(mixer_->minimum()), int(mixer_->maximum()));
        GetVolume();
    } else {
        // Where the old program silently offered a slider that did nothing,
        // the user is told why it does nothing.
        slider_->setEnabled(false);
        noMixer_->setText(
            QStringLiteral("No sound mixer was found; the volume cannot be set here."));
        host::ui::widenToText(noMixer_);
        noMixer_->show();
    }
    // Ticking the box fires toggled, which writes 1 back to musicOff, so any other non-zero value
    // becomes 1 here.
    mute_->setChecked(musicOff != 0);
    return true;
}

bool CAdjustVolumeDlg::OpenMixer() {
    return host::sound::Mixer::deviceCount() > 0 && mixer_->open(0);
}

bool CAdjustVolumeDlg::FindVolumeControl() {
    return mixer_->findVolumeControl();
}

void CAdjustVolumeDlg::GetVolume() {
    unsigned value = 0;
    if (!mixer_->getVolume(&value))
        return;
    // Without the blocker, setValue would fire valueChanged and SetVolume would write the value
    // just read back to the mixer.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(int(value));
}

void CAdjustVolumeDlg::SetVolume() {
    if (hasControl_)
        mixer_->setVolume(unsigned(slider_->value()));
}
