/*
 * Decides whether the keyboard layout behind a key event writes Latin letters. On X11,
 * X11KeyboardMap reads the server's keymap through xkbcommon-x11, finds the layout of the pressed
 * key that holds the event's key symbol (the event's own group first), and rereads the map once
 * when none does. It then takes the unshifted symbol at each US letter place in that layout and
 * lets lettersOfSymbols vote. Without an X connection, or when the map cannot tell, the event's
 * text decides.
 */
#include "toolkit/input/keyboard_layouts.h"

#include "toolkit/input/key_positions.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <memory>
#include <optional>

namespace
{

// Only the plain A to Z key symbols count, in either case; an accented letter such as é lies
// outside both ranges.
bool isLatinLetter(std::uint32_t symbol)
{
    return (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) ||
           (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z);
}

// X puts the layout (XKB group) of a key event in bits 13 and 14 of its state.
xkb_layout_index_t groupOfState(quint32 state)
{
    // For example, state 0x2000 gives group 1 and 0x4000 gives group 2.
    return (state >> 13) & 3;
}

// The X server's keyboard map, read through the program's own X connection; read again when a
// key event brings a symbol the map does not hold there, as after setxkbmap.
class X11KeyboardMap
{
public:
    explicit X11KeyboardMap(xcb_connection_t *connection) : m_connection(connection)
    {
        // Ready needs both the XKB extension and a context; when not ready, lettersOf gives
        // nullopt and the caller falls back to the event's text.
        m_ready = xkb_x11_setup_xkb_extension(
                      connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                      XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) &&
                  m_context;
        if (m_ready)
            read();
    }

    std::optional<LayoutLetters> lettersOf(const QKeyEvent &event)
    {
        if (!m_ready)
            return std::nullopt;
        // On X, Qt's native scan code is the X keycode the keymap is indexed by, and its native
        // virtual key is the key symbol.
        const xkb_keycode_t keyCode = event.nativeScanCode();
        const xkb_keysym_t symbol = event.nativeVirtualKey();
        std::optional<xkb_layout_index_t> layout = layoutWriting(keyCode, symbol, event);
        // A miss suggests a changed map, so it is read once and tried once more; a symbol that no
        // layout writes costs a server read on every such event.
        if (!layout) {
            read();
            layout = layoutWriting(keyCode, symbol, event);
        }
        if (!layout)
            return std::nullopt;
        return lettersOfLayout(*layout);
    }

private:
    struct KeymapDeleter {
        void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
    };
    struct ContextDeleter {
        void operator()(xkb_context *context) const { xkb_context_unref(context); }
    };

    void read()
    {
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(m_connection);
        if (device < 0)
            return;
        // If the device id is unreadable, the old keymap stays; if compiling fails, the keymap
        // becomes null and layoutWriting then finds nothing.
        m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), m_connection, device,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    bool writes(xkb_layout_index_t layout, xkb_keycode_t keyCode, xkb_keysym_t symbol) const
    {
        const xkb_level_index_t levels =
            xkb_keymap_num_levels_for_key(m_keymap.get(), keyCode, layout);
        // Every shift level is searched, so a symbol written with Shift or AltGr still matches.
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t *symbols = nullptr;
            const int count =
                xkb_keymap_key_get_syms_by_level(m_keymap.get(), keyCode, layout, level, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == symbol)
                    return true;
            }
        }
        return false;
    }

    // The layout whose symbols for the key hold the event's symbol: the event's own group
    // first, then any.
    std::optional<xkb_layout_index_t> layoutWriting(xkb_keycode_t keyCode, xkb_keysym_t symbol,
                                                    const QKeyEvent &event) const
    {
        if (!m_keymap || symbol == XKB_KEY_NoSymbol)
            return std::nullopt;
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap.get(), keyCode);
        if (layouts == 0)
            return std::nullopt;
        // The modulo keeps the group within this key's layouts: group 2 on a key with two layouts
        // becomes layout 0.
        const xkb_layout_index_t group = groupOfState(event.nativeModifiers()) % layouts;
        if (writes(group, keyCode, symbol))
            return group;
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            if (writes(layout, keyCode, symbol))
                return layout;
        }
        return std::nullopt;
    }

    LayoutLetters lettersOfLayout(xkb_layout_index_t layout) const
    {
        // Zero-filled, so a place that gives no symbol stays 0, which is not a Latin letter and
        // counts against Latin.
        std::array<std::uint32_t, key_positions::UsLetters.size()> symbols{};
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const xkb_keycode_t keyCode = key_positions::UsLetters[i].keyCode;
            const xkb_layout_index_t layouts =
                xkb_keymap_num_layouts_for_key(m_keymap.get(), keyCode);
            const xkb_keysym_t *found = nullptr;
            // Level 0 is the symbol without Shift.
            if (layouts > 0 && xkb_keymap_key_get_syms_by_level(m_keymap.get(), keyCode,
                                                                layout % layouts, 0, &found) > 0)
                symbols[i] = found[0];
        }
        return lettersOfSymbols(symbols);
    }

    xcb_connection_t *m_connection;
    std::unique_ptr<xkb_context, ContextDeleter> m_context{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    std::unique_ptr<xkb_keymap, KeymapDeleter> m_keymap;
    bool m_ready = false;
};

// Without the X server's map: a letter of another script than Latin says the layout has none.
LayoutLetters lettersOfText(const QString &text)
{
    // Only a single character is judged; empty text, several characters, digits and punctuation
    // all count as Latin.
    if (text.size() == 1 && text[0].isLetter() && text[0].script() != QChar::Script_Latin)
        return LayoutLetters::Other;
    return LayoutLetters::Latin;
}

X11KeyboardMap *x11KeyboardMap()
{
    // Built on the first call and kept, a null included, so a first call before the GUI
    // application exists leaves X11 unused for good.
    static X11KeyboardMap *map = []() -> X11KeyboardMap * {
        const auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 && x11->connection() ? new X11KeyboardMap(x11->connection()) : nullptr;
    }(); // lives as long as the program
    return map;
}

} // namespace

LayoutLetters lettersOfSymbols(std::span<const std::uint32_t> symbolsAtLetterPlaces)
{
    std::size_t latin = 0;
    for (const std::uint32_t symbol : symbolsAtLetterPlaces) {
        if (isLatinLetter(symbol))
            ++latin;
    }
    // Ties go to Latin: of 26 places, 13 Latin letters give 26 >= 26, while 12 give Other; an
    // empty span gives Latin.
    return 2 * latin >= symbolsAtLetterPlaces.size() ? LayoutLetters::Latin : LayoutLetters::Other;
}

LayoutLetters layoutLettersOf(const QKeyEvent &event)
{
    if (X11KeyboardMap *map = x11KeyboardMap()) {
        if (const std::optional<LayoutLetters> letters = map->lettersOf(event))
            return *letters;
    }
    return lettersOfText(event.text());
}
