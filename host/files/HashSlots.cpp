#include "HashSlots.h"

#include <utility>

namespace host::files {

void HashSlots::clear() {
    slots_ = std::vector<Slot>();
    count_ = 0;
}

void HashSlots::reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (3 * capacity < 4 * count)
        capacity *= 2;
    if (capacity > slots_.size())
        layOut(capacity);
}

void HashSlots::layOut(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.value == 0)
            continue;
        std::size_t at = home(slot.hash);
        while (slots_[at].value != 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void HashSlots::insert(std::uint32_t hash, std::uint32_t value) {
    if (4 * (count_ + 1) > 3 * slots_.size())
        layOut(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = home(hash);
    while (slots_[at].value != 0)
        at = (at + 1) & mask;
    slots_[at] = {hash, value};
    ++count_;
}

std::size_t HashSlots::slotOf(std::uint32_t hash, std::uint32_t value) const {
    if (slots_.empty() || value == 0)
        return slots_.size();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = home(hash);; at = (at + 1) & mask) {
        if (slots_[at].value == 0)
            return slots_.size();
        if (slots_[at].value == value && slots_[at].hash == hash)
            return at;
    }
}

bool HashSlots::erase(std::uint32_t hash, std::uint32_t value) {
    std::size_t gap = slotOf(hash, value);
    if (gap == slots_.size())
        return false;
    // Each later slot of the run moves into the gap when its home does not
    // lie between the gap and itself, so that no look-up meets a free slot
    // before the value it seeks; no markers of removed values are left.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (gap + 1) & mask; slots_[at].value != 0; at = (at + 1) & mask) {
        const std::size_t wanted = home(slots_[at].hash);
        const bool stays =
            gap <= at ? (gap < wanted && wanted <= at) : (gap < wanted || wanted <= at);
        if (!stays) {
            slots_[gap] = slots_[at];
            gap = at;
        }
    }
    slots_[gap] = Slot();
    --count_;
    return true;
}

bool HashSlots::replace(std::uint32_t hash, std::uint32_t value, std::uint32_t replacement) {
    const std::size_t at = slotOf(hash, value);
    if (at == slots_.size() || replacement == 0)
        return false;
    slots_[at].value = replacement;
    return true;
}

} // namespace host::files
