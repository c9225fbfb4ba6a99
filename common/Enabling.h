#pragma once

// What a button-state table does to one control.
enum class Enabling { Keep, Enable, Disable };

// Anything with setEnabled takes the state; Keep leaves it as it is.
template <typename Control> void applyEnabling(Control* control, Enabling enabling) {
    if (enabling != Enabling::Keep)
        control->setEnabled(enabling == Enabling::Enable);
}
