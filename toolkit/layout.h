// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// The declarative description of a window: the window itself and one row per
// control, positions and sizes in twips (15 twips make one logical pixel).

#include <QIcon>

#include <cstdint>
#include <optional>

namespace layout {

enum class Kind : std::uint8_t { Label, HScrollBar, TextBox, PushButton, Frame, Line };

// A font family, and the free family of the same metrics that stands in for
// it where the system lacks it.
struct Family {
    const char *name;
    const char *standIn;
};

struct Font {
    Family family;
    double points;
    bool bold;
};

struct Bar {
    int minimum;
    int maximum;
    int smallChange;
    int largeChange;
    int value;
};

struct Settings {
    std::optional<Bar> bar = std::nullopt;
    bool readOnly = false;
    bool wordWrap = false;
    bool centred = false;
    std::optional<Font> font = std::nullopt;
    const char *spokenName = nullptr; // what assistive technology calls the control
};

inline constexpr int noTabIndex = -1;

struct Control {
    int tab = noTabIndex;
    const char *name = nullptr;
    Kind kind{};
    const char *inside = nullptr; // nullptr: the window itself
    const char *caption = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Settings settings = {};
};

// A line has no tab index; it is given by its two ends.
constexpr Control line(const char *name, int x1, int y1, int x2, int y2)
{
    return {noTabIndex, name, Kind::Line, nullptr, "", x1, y1, x2 - x1, y2 - y1};
}

enum class TitleButtons : std::uint8_t { CloseOnly, MinimizeAndClose };

// What screen readers take a window for: a window, or a dialog, which they
// read out whole as it opens.
enum class Role : std::uint8_t { Window, Dialog };

struct Window {
    const char *name = nullptr;
    const char *caption = nullptr;
    int left = 0; // of the client area, on the screen
    int top = 0;
    int width = 0;
    int height = 0;
    TitleButtons buttons{};
    Font font{};
    QIcon (*icon)() = nullptr;
    Role role = Role::Window;
};

constexpr int pixels(int twips)
{
    return twips / 15;
}

} // namespace layout
