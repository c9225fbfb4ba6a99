#pragma once

#include "ui/Dialog.h"

class QCheckBox;
class QLabel;
class QSlider;
namespace host::sound {
class Mixer;
}

// Adjust Volume: the speakers' volume, changed at once as the slider moves,
// and the album's own music switched off with "Mute".
class CAdjustVolumeDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 197 };
    static constexpr int IDC_SLIDER = 1027;
    static constexpr int IDC_MUTE = 1029;
    static constexpr int IDC_NO_MIXER = 1030;

    explicit CAdjustVolumeDlg(QWidget* parent = nullptr);
    ~CAdjustVolumeDlg() override;

    int musicOff = 0;

    bool hasVolumeControl() const { return hasControl_; }
    QSlider* slider() const { return slider_; }

protected:
    bool OnInitDialog() override;

private:
    bool OpenMixer();
    bool FindVolumeControl();
    void GetVolume();
    void SetVolume();

    QSlider* slider_;
    QCheckBox* mute_;
    QLabel* noMixer_;
    host::sound::Mixer* mixer_;
    bool hasControl_ = false;
};
