#pragma once

#include <QObject>
#include <memory>

// The sound card's mixer (the multimedia mixer functions), over ALSA's simple
// mixer: the first card's playback volume, read and set as one unsigned
// value, with a signal when it changes elsewhere.
namespace host::sound {

class Mixer : public QObject {
    Q_OBJECT
public:
    explicit Mixer(QObject* parent = nullptr);
    ~Mixer() override;

    // Number of sound cards.
    static int deviceCount();
    // Opens a card's mixer; false when there is none.
    bool open(int device);
    bool isOpen() const;
    // The speakers' volume control: the "Master" playback volume, else the
    // first element with a playback volume. False when there is none.
    bool findVolumeControl();
    long minimum() const { return minimum_; }
    long maximum() const { return maximum_; }
    bool getVolume(unsigned* value) const;
    bool setVolume(unsigned value);
    void close();

Q_SIGNALS:
    // The volume was changed, by this program or another.
    void volumeChanged();

private:
    struct State;
    std::unique_ptr<State> state_;
    long minimum_ = 0;
    long maximum_ = 100;
};

} // namespace host::sound
