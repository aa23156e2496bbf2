/*
 * Gathers input events between frames into latches and touch slots, which EndFrame turns into one
 * InputSnapshot. Fingers, keys acting as fingers and, when m_MouseAsTouch is set, the mouse share
 * the slots, while one owner at a time drives the pointer and button 0. Positions stay raw until
 * EndFrame, which is given the screen size. EndFrame also uses up the presses and releases and
 * drops finished touches, so it must run once a frame, after that frame's events; the next call
 * overwrites the snapshot it returned.
 */
#include "engine/input/input_collector.h"

#include <optional>

#include "engine/input/sdl_keys.h"
#include "engine/log/log.h"

namespace engine {

void InputCollector::Latch::Press() {
    // A second press without a release in between must not show as a new `down`.
    if (raw) return;
    raw = true;
    pressed = true;
}

void InputCollector::Latch::Release() {
    if (!raw) return;
    raw = false;
    released = true;
}

// A tap inside one frame leaves `pressed` set and `raw` clear: this call gives down and held and
// sets carryUp, and the next gives only up. A held button let go of and pressed again within a
// frame gives down, held and up together. Each call uses up the edges, so a second call in the
// same frame would lose them.
ButtonState InputCollector::Latch::Resolve() {
    ButtonState state;
    state.down = pressed;
    state.held = raw || pressed;
    // A release ends either the press seen in an earlier frame (report it now) or a press made
    // in this very frame (report it next frame, so its down frame is not also its up frame).
    state.up = carryUp || (released && rawAtLastFrame);
    carryUp = pressed && !raw;
    pressed = false;
    released = false;
    rawAtLastFrame = raw;
    return state;
}

void InputCollector::HandleEvent(const SDL_Event& event) {
    // The observer sees each event before any filtering, including those ignored below.
    if (m_Observer) m_Observer(event);
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // SDL can make touch events out of the mouse; taking them as well would count one
            // click twice.
            if (f.touchId == SDL_MOUSE_TOUCHID) return;
            const RawPosition at{{f.x, f.y}, true};
            if (event.type == SDL_FINGERDOWN) {
                FingerDown(f.fingerId, at);
            } else if (event.type == SDL_FINGERMOTION) {
                FingerMove(f.fingerId, at);
            } else {
                FingerUp(f.fingerId, at);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // The reverse case: a mouse event SDL made from a touch that already arrives as a
            // finger event.
            if (b.which == SDL_TOUCH_MOUSEID) return;
            const int index = PointerButtonFromSdl(b.button);
            if (index < 0) return;
            const RawPosition at{{float(b.x), float(b.y)}, false};
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (index == 0) {
                if (down) {
                    if (m_PointerOwner != PointerOwner::Finger) m_Pointer = at;
                    PrimaryPress(PointerOwner::Mouse, 0, at);
                    if (m_MouseAsTouch) FingerDown(kMouseSource, at);
                } else {
                    // Tested before PrimaryRelease, which clears the owner.
                    if (m_PointerOwner == PointerOwner::Mouse) m_Pointer = at;
                    PrimaryRelease(PointerOwner::Mouse, 0);
                    if (m_MouseAsTouch) FingerUp(kMouseSource, at);
                }
            } else if (down) {
                m_Buttons[index].Press();
            } else {
                m_Buttons[index].Release();
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return;
            const RawPosition to{{float(m.x), float(m.y)}, false};
            // While a finger is the pointer, a stray mouse must not drag it around.
            if (m_PointerOwner != PointerOwner::Finger) m_Pointer = to;
            // Does nothing unless a press of the mouse has opened a live slot.
            FingerMove(kMouseSource, to);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return;
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) return;
            Latch& latch = m_Keys[static_cast<int>(*key)];
            if (event.type == SDL_KEYDOWN) {
                // Stays set from the first mapped key press on; EndFrame copies it without
                // clearing it.
                m_KeysUsed = true;
                latch.Press();
            } else {
                latch.Release();
            }
            return;
        }
        case SDL_WINDOWEVENT:
            // The release of a held key or button may never arrive once the focus is gone, so
            // everything is let go of now.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return;
        default:
            return;
    }
}

void InputCollector::KeysFingerDown(int finger, glm::vec2 at) {
    // The offset by kKeysSource gives these fingers source numbers that IsKeysSource can tell from
    // the others, so the same finger code serves them.
    FingerDown(kKeysSource + finger, KeysPosition(at));
}

void InputCollector::KeysFingerMove(int finger, glm::vec2 to) {
    FingerMove(kKeysSource + finger, KeysPosition(to));
}

void InputCollector::KeysFingerUp(int finger) {
    const int64_t source = kKeysSource + finger;
    // A key gives no position when it is let go of, so the touch ends where it last was.
    const Slot* slot = FindLive(source);
    if (!slot) return;
    FingerUp(source, slot->position);
}

bool InputCollector::KeyHeld(Key key) const {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return false;
    // A press let go of before the frame closes still counts for this frame, or a quick tap on
    // a slow frame would be lost.
    const Latch& latch = m_Keys[size_t(index)];
    return latch.raw || latch.pressed;
}

InputCollector::Slot* InputCollector::FindLive(int64_t source) {
    for (int i = 0; i < m_SlotCount; ++i) {
        // The source alone is not enough: a finished touch keeps its slot until EndFrame has
        // reported it, and the same finger may be down again by then.
        if (m_Slots[i].source == source && m_Slots[i].live()) return &m_Slots[i];
    }
    return nullptr;
}

int InputCollector::LowestFreeFingerId() const {
    // With ids 0 and 2 in use this gives 1. It ends because m_SlotCount slots can block at most
    // that many ids.
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < m_SlotCount && !used; ++i)
            used = m_Slots[i].fingerId == id;
        if (!used) return id;
    }
}

void InputCollector::FingerDown(int64_t source, RawPosition at) {
    // The first finger down becomes the pointer, and later ones are only touches. When it lifts, a
    // finger already down does not take over; the next one to go down does. The mouse is left out
    // because HandleEvent claims the pointer for it.
    if (source != kMouseSource && m_PointerOwner == PointerOwner::None) {
        m_Pointer = at;
        PrimaryPress(PointerOwner::Finger, source, at);
    }
    if (FindLive(source) != nullptr) return;  // a repeated down changes nothing
    if (m_SlotCount == kMaxTouches) {
        if (!m_WarnedTooManyFingers) {
            Log::Warning("input: more than {} fingers down; the extra ones are ignored",
                         kMaxTouches);
            m_WarnedTooManyFingers = true;
        }
        return;
    }
    Slot& slot = m_Slots[m_SlotCount];
    // Clears the flags of whatever touch used this place before; EndFrame lowers the count without
    // wiping the slots past it.
    slot = Slot{};
    slot.source = source;
    slot.fingerId = LowestFreeFingerId();
    slot.position = at;
    ++m_SlotCount;
}

void InputCollector::FingerMove(int64_t source, RawPosition to) {
    if (source != kMouseSource && m_PointerOwner == PointerOwner::Finger &&
        m_PointerFinger == source) {
        m_Pointer = to;
    }
    if (Slot* slot = FindLive(source)) slot->position = to;
}

void InputCollector::FingerUp(int64_t source, RawPosition at) {
    if (source != kMouseSource && m_PointerOwner == PointerOwner::Finger &&
        m_PointerFinger == source) {
        m_Pointer = at;
        PrimaryRelease(PointerOwner::Finger, source);
    }
    if (Slot* slot = FindLive(source)) {
        slot->position = at;
        // Only marked here, so that EndFrame can still report the touch's last phase before
        // freeing the slot.
        slot->lifted = true;
    }
}

void InputCollector::CancelAll() {
    for (int i = 0; i < m_SlotCount; ++i) {
        if (m_Slots[i].live()) m_Slots[i].canceled = true;
    }
    // With no owner, a late release from the old finger or mouse no longer matches in
    // PrimaryRelease and changes nothing.
    m_PointerOwner = PointerOwner::None;
    for (Latch& latch : m_Buttons)
        latch.Release();
    for (Latch& latch : m_Keys)
        latch.Release();
}

void InputCollector::PrimaryPress(PointerOwner owner, int64_t finger, RawPosition at) {
    // The first owner keeps button 0 until it lets go, so a mouse click during a touch does not
    // press it again.
    if (m_PointerOwner != PointerOwner::None) return;
    m_PointerOwner = owner;
    m_PointerFinger = finger;
    m_Press = at;
    m_PressByKeys = owner == PointerOwner::Finger && IsKeysSource(finger);
    m_Buttons[0].Press();
}

void InputCollector::PrimaryRelease(PointerOwner owner, int64_t finger) {
    if (m_PointerOwner != owner) return;
    if (owner == PointerOwner::Finger && m_PointerFinger != finger) return;
    m_PointerOwner = PointerOwner::None;
    m_Buttons[0].Release();
}

const InputSnapshot& InputCollector::EndFrame(glm::vec2 screenPixels, float pixelsPerPoint,
                                              InterfaceProbe* probe) {
    const auto toPixels = [&](RawPosition raw) {
        // Raw y runs down from the top, pixels run up from the bottom. On a 1000 by 2000 screen a
        // normalised (0.25, 0.25) becomes (250, 1500); a mouse at (100, 50) with 2 pixels per
        // point becomes (200, 1900).
        if (raw.normalised) {
            return glm::vec2(raw.value.x * screenPixels.x, (1.0f - raw.value.y) * screenPixels.y);
        }
        return glm::vec2(raw.value.x * pixelsPerPoint,
                         screenPixels.y - raw.value.y * pixelsPerPoint);
    };

    for (int i = 0; i < m_SlotCount; ++i) {
        Slot& slot = m_Slots[i];
        Touch& touch = m_Snapshot.m_Touches[i];
        const glm::vec2 pixels = toPixels(slot.position);
        touch.fingerId = slot.fingerId;
        touch.position = pixels;
        // A new touch has no earlier position to measure from, so its first delta is zero.
        touch.deltaPosition = slot.reported ? pixels - slot.lastPixels : glm::vec2(0.0f);
        touch.source = slot.source == kMouseSource ? TouchSource::Mouse
                       : IsKeysSource(slot.source) ? TouchSource::Keys
                                                   : TouchSource::Finger;
        // Asked once, where it began: a touch keeps its owner wherever it moves to.
        if (!slot.reported)
            slot.onInterface =
                !IsKeysSource(slot.source) && probe && probe->IsOverInterface(pixels);
        touch.onInterface = slot.onInterface;
        // Began goes first even for a touch already lifted or canceled: it is not retired yet, so
        // a tap within one frame shows Began now and Ended in the next.
        if (!slot.reported) {
            touch.phase = TouchPhase::Began;
            slot.reported = true;
        } else if (slot.canceled) {
            touch.phase = TouchPhase::Canceled;
            slot.retired = true;
        } else if (slot.lifted) {
            touch.phase = TouchPhase::Ended;
            slot.retired = true;
        } else if (touch.deltaPosition != glm::vec2(0.0f)) {
            touch.phase = TouchPhase::Moved;
        } else {
            touch.phase = TouchPhase::Stationary;
        }
        slot.lastPixels = pixels;
    }
    m_Snapshot.m_TouchCount = m_SlotCount;

    // Touches that have shown their last phase leave now, so their ids and places are free for
    // fingers going down before the next frame; the others keep their order, the order they
    // went down in.
    int kept = 0;
    for (int i = 0; i < m_SlotCount; ++i) {
        // `kept` never passes `i`, so the copy overwrites only slots already dealt with.
        if (!m_Slots[i].retired) m_Slots[kept++] = m_Slots[i];
    }
    m_SlotCount = kept;

    for (int i = 0; i < kPointerButtonCount; ++i)
        m_Snapshot.m_Buttons[i] = m_Buttons[i].Resolve();
    // Needs the buttons resolved above. The probe is asked only in the frame of the press, and the
    // answer holds until the next press.
    if (m_Snapshot.m_Buttons[0].down) {
        m_PressOnInterface = !m_PressByKeys && probe && probe->IsOverInterface(toPixels(m_Press));
    }
    m_Snapshot.m_PressOnInterface = m_PressOnInterface;
    m_Snapshot.m_PressByKeys = m_PressByKeys;
    m_Snapshot.m_KeysUsed = m_KeysUsed;
    for (int i = 0; i < kKeyCount; ++i)
        m_Snapshot.m_Keys[i] = m_Keys[i].Resolve();
    m_Snapshot.m_PointerPosition = toPixels(m_Pointer);
    m_Snapshot.m_PressPosition = toPixels(m_Press);
    m_Snapshot.m_ScreenSize = screenPixels;
    return m_Snapshot;
}

}  // namespace engine
