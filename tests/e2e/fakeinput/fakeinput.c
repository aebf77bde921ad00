// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Real keys and clicks through KWin on Wayland, by its fake-input protocol
// (org_kde_kwin_fake_input, version 4), as a remote-control tool sends them.
//
// Usage: fakeinput
// Reads one action a line from its input and answers each with a line "done"
// once KWin has handled it; it says "ready" first.
//   key NAME[+NAME...]   presses the keys in order and lets them go in reverse
//                        (alt+a, Escape, Return, Right, shift+Tab...)
//   click X Y            moves the pointer to X,Y on the screen, in logical
//                        pixels, and clicks the left button there
//   press X Y            the same, with the button held down
//   release              lets the left button go
// It runs for the whole test: KWin gives the seat a pointer only while a
// fake-input client is connected, and a client that has just been given one
// misses the clicks sent before it has asked for the pointer's events.
// KWin takes the requests only from a client it lets use the protocol: the
// tests start it with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. An action is done
// once KWin has answered a roundtrip after it, so it has handled all of it.

#include "fake-input-client-protocol.h"

#include <ctype.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <wayland-client.h>

enum { fake_input_version = 4 }; // keyboard_key came in version 4

struct key_name {
    const char *name;
    unsigned code;
};

// Keys as xdotool names them (any case), with their Linux codes.
static const struct key_name key_names[] = {
    {"alt", KEY_LEFTALT},    {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT},
    {"super", KEY_LEFTMETA}, {"return", KEY_ENTER},  {"escape", KEY_ESC},
    {"tab", KEY_TAB},        {"space", KEY_SPACE},   {"home", KEY_HOME},
    {"end", KEY_END},        {"prior", KEY_PAGEUP},  {"next", KEY_PAGEDOWN},
    {"up", KEY_UP},          {"down", KEY_DOWN},     {"left", KEY_LEFT},
    {"right", KEY_RIGHT},    {"delete", KEY_DELETE}, {"backspace", KEY_BACKSPACE},
};

// Letters and digits: Linux numbers the keys of a row of the keyboard one
// after the other.
static const struct {
    const char *keys;
    unsigned first;
} key_rows[] = {{"1234567890", KEY_1}, {"qwertyuiop", KEY_Q}, {"asdfghjkl", KEY_A}, {"zxcvbnm", KEY_Z}};

struct session {
    struct wl_display *display;
    struct org_kde_kwin_fake_input *fake_input;
    unsigned fake_input_offered;
};

static void fail(const char *what, const char *detail)
{
    fprintf(stderr, "fakeinput: %s%s\n", what, detail);
    exit(1);
}

static void global_added(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version)
{
    struct session *session = data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0)
        return;
    session->fake_input_offered = version;
    if (version >= fake_input_version)
        session->fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_input_version);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

// Waits until KWin has handled every request sent so far.
static void roundtrip(struct session *session)
{
    if (wl_display_roundtrip(session->display) < 0)
        fail("the compositor hung up or sent an error: ", strerror(wl_display_get_error(session->display)));
}

static unsigned key_code(const char *name)
{
    for (size_t i = 0; i < sizeof key_names / sizeof key_names[0]; ++i) {
        if (strcasecmp(name, key_names[i].name) == 0)
            return key_names[i].code;
    }
    for (size_t i = 0; name[0] && !name[1] && i < sizeof key_rows / sizeof key_rows[0]; ++i) {
        const char *at = strchr(key_rows[i].keys, tolower((unsigned char)name[0]));
        if (at)
            return key_rows[i].first + (unsigned)(at - key_rows[i].keys);
    }
    fail("no such key: ", name);
    return 0;
}

static void press_chord(struct session *session, char *chord)
{
    unsigned keys[8];
    size_t count = 0;
    for (char *save = NULL, *name = strtok_r(chord, "+", &save); name; name = strtok_r(NULL, "+", &save)) {
        if (count == sizeof keys / sizeof keys[0])
            fail("too many keys at once", "");
        keys[count++] = key_code(name);
    }
    for (size_t i = 0; i < count; ++i)
        org_kde_kwin_fake_input_keyboard_key(session->fake_input, keys[i], WL_KEYBOARD_KEY_STATE_PRESSED);
    while (count > 0)
        org_kde_kwin_fake_input_keyboard_key(session->fake_input, keys[--count], WL_KEYBOARD_KEY_STATE_RELEASED);
}

static void perform(struct session *session, char *line)
{
    char *save = NULL;
    const char *action = strtok_r(line, " \t\n", &save);
    char *first = strtok_r(NULL, " \t\n", &save);
    const char *second = strtok_r(NULL, " \t\n", &save);
    if (!action)
        fail("an empty line", "");
    if (strcmp(action, "key") == 0 && first && !second) {
        press_chord(session, first);
    } else if ((strcmp(action, "click") == 0 || strcmp(action, "press") == 0) && first && second) {
        org_kde_kwin_fake_input_pointer_motion_absolute(session->fake_input, wl_fixed_from_double(atof(first)),
                                                        wl_fixed_from_double(atof(second)));
        org_kde_kwin_fake_input_button(session->fake_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        if (strcmp(action, "click") == 0)
            org_kde_kwin_fake_input_button(session->fake_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (strcmp(action, "release") == 0 && !first) {
        org_kde_kwin_fake_input_button(session->fake_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
        fail("cannot do: ", action);
    }
    roundtrip(session);
}

int main(void)
{
    struct session session = {NULL, NULL, 0};
    session.display = wl_display_connect(NULL);
    if (!session.display)
        fail("cannot connect to the compositor named by WAYLAND_DISPLAY", "");
    struct wl_registry *registry = wl_display_get_registry(session.display);
    wl_registry_add_listener(registry, &registry_listener, &session);
    roundtrip(&session);
    if (!session.fake_input) {
        fprintf(stderr, "fakeinput: the compositor offers %s version %u, %d needed\n",
                org_kde_kwin_fake_input_interface.name, session.fake_input_offered, fake_input_version);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(session.fake_input, "Tintsmith tests", "drive the program");
    roundtrip(&session);
    puts("ready");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        perform(&session, line);
        puts("done");
        fflush(stdout);
    }
    wl_display_disconnect(session.display);
    return 0;
}
