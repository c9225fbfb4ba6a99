/*
 * Opens one ALSA card, picks its playback volume and turns ALSA's change events into a Qt signal.
 * open() must succeed before findVolumeControl(), and that before the volume can be read or set;
 * until then these calls return false. Events pass from the mixer's descriptors through socket
 * notifiers to ALSA's handler, which runs the element's callback. close() takes all this down
 * again.
 */
#include "Mixer.h"

#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <vector>

namespace host::sound {

// The volume element is part of the mixer and goes with it, so it is not freed on its own.
struct Mixer::State {
    snd_mixer_t* mixer = nullptr;
    snd_mixer_elem_t* volume = nullptr;
    std::vector<QSocketNotifier*> notifiers;
};

namespace {

// A mixer element changed: tell the owner.
int elementCallback(snd_mixer_elem_t* element, unsigned int mask) {
    if (mask & SND_CTL_EVENT_MASK_VALUE) {
        auto* owner = static_cast<Mixer*>(snd_mixer_elem_get_callback_private(element));
        // Queued, so the signal goes out after ALSA's event handling has returned, and a slot may
        // then close the mixer.
        if (owner)
            QMetaObject::invokeMethod(owner, "volumeChanged", Qt::QueuedConnection);
    }
    return 0;
}

} // namespace

Mixer::Mixer(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}

Mixer::~Mixer() {
    close();
}

int Mixer::deviceCount() {
    int count = 0;
    int card = -1;
    // Starting from -1 asks for the first card; ALSA sets -1 again after the last.
    while (snd_card_next(&card) == 0 && card >= 0)
        ++count;
    return count;
}

bool Mixer::open(int device) {
    close();
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return false;
    const QByteArray name = "hw:" + QByteArray::number(device);
    if (snd_mixer_attach(mixer, name.constData()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return false;
    }
    state_->mixer = mixer;
    const int count = snd_mixer_poll_descriptors_count(mixer);
    std::vector<pollfd> fds(std::size_t(count > 0 ? count : 0));
    if (count > 0 && snd_mixer_poll_descriptors(mixer, fds.data(), unsigned(count)) > 0) {
        for (const pollfd& p : fds) {
            auto* notifier = new QSocketNotifier(p.fd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this,
                    [this] { snd_mixer_handle_events(state_->mixer); });
            state_->notifiers.push_back(notifier);
        }
    }
    return true;
}

bool Mixer::isOpen() const {
    return state_->mixer != nullptr;
}

bool Mixer::findVolumeControl() {
    if (!state_->mixer)
        return false;
    snd_mixer_elem_t* found = nullptr;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(state_->mixer); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e) || !snd_mixer_selem_has_playback_volume(e))
            continue;
        // The first usable element is kept until "Master" turns up: "PCM" then "Master" gives
        // "Master", while "PCM" then "Line" stays with "PCM".
        if (!found || QByteArray(snd_mixer_selem_get_name(e)) == "Master")
            found = e;
        if (QByteArray(snd_mixer_selem_get_name(e)) == "Master")
            break;
    }
    if (!found)
        return false;
    state_->volume = found;
    snd_mixer_selem_get_playback_volume_range(found, &minimum_, &maximum_);
    snd_mixer_elem_set_callback(found, elementCallback);
    snd_mixer_elem_set_callback_private(found, this);
    return true;
}

bool Mixer::getVolume(unsigned* value) const {
    if (!state_->volume)
        return false;
    long v = 0;
    // The front left channel stands for all of them, as setVolume() sets every channel alike.
    if (snd_mixer_selem_get_playback_volume(state_->volume, SND_MIXER_SCHN_FRONT_LEFT, &v) < 0)
        return false;
    *value = unsigned(v < 0 ? 0 : v);
    return true;
}

bool Mixer::setVolume(unsigned value) {
    if (!state_->volume)
        return false;
    return snd_mixer_selem_set_playback_volume_all(state_->volume, long(value)) >= 0;
}

void Mixer::close() {
    // The notifiers go first: they watch descriptors that belong to the mixer, and their handler
    // uses it.
    for (QSocketNotifier* n : state_->notifiers)
        delete n;
    state_->notifiers.clear();
    if (state_->volume)
        snd_mixer_elem_set_callback(state_->volume, nullptr);
    state_->volume = nullptr;
    if (state_->mixer)
        snd_mixer_close(state_->mixer);
    state_->mixer = nullptr;
}

} // namespace host::sound
