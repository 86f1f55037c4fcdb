// Switches screen parts between their portrait and landscape placements when the window's shape
// changes.
#include "gui/LandscapeLayout.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace hr {

// Keeps two placements for each part and switches between them as the window crosses MinWideRatio.
// Add records the part's current anchors, offsets and text as the portrait version, so call it
// while the part still stands in its portrait place. It also clears _applied, so the next Update
// lays out the new part even if the window's shape is unchanged. Apply works from the recorded
// values and not from the current ones, so switching back and forth adds up no error.
void LandscapeLayout::Add(UiRect* part, Placement landscape) {
    if (!part) return;
    // Parts built again (the tutorial's slides) leave their old entries behind.
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.part.Get(); }),
        _entries.end());
    Entry e;
    e.part.Reset(part);
    e.anchorMin = part->anchorMin;
    e.anchorMax = part->anchorMax;
    e.offsetMin = part->offsetMin;
    e.offsetMax = part->offsetMax;
    e.landscape = landscape;
    if (UiText* text = part->GetComponent<UiText>()) {
        e.text.Reset(text);
        e.fontSize = text->fontSize;
        e.lines = text->text;
    }
    _entries.push_back(std::move(e));
    _applied = false;
}

// Fills each line greedily; old line breaks count as spaces. With lineLength 10, "ONE TWO" takes
// 7, and adding "THREE" would need 7 + 1 + 5 = 13, so it starts a new line. A word longer than the
// limit stays whole on its own line.
std::string LandscapeLayout::Rewrap(const std::string& text, int lineLength) {
    std::string out, line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > lineLength) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    // A sum such as "1 + 1" stays on one line.
    std::string joined = text;
    // The \x01 marks stand in for the spaces, so "1 + 1" passes through the loop as one word of 5
    // characters; they turn back into spaces at the end.
    for (size_t at = 0; (at = joined.find(" + ", at)) != std::string::npos;)
        joined.replace(at, 3, "\x01+\x01");
    for (char c : joined) {
        if (c == ' ' || c == '\n')
            flushWord();
        else
            word += c;
    }
    flushWord();
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    std::replace(out.begin(), out.end(), '\x01', ' ');
    return out;
}

bool LandscapeLayout::IsWide() {
    int height = Input::ScreenHeight();
    // A height of zero counts as not wide, which also avoids the division. 1920 by 1080 gives 1.78
    // and is wide; 1024 by 768 gives 1.33 and is not.
    return height > 0 &&
           static_cast<float>(Input::ScreenWidth()) / static_cast<float>(height) >= MinWideRatio;
}

void LandscapeLayout::Start() {
    Apply(IsWide());
}

void LandscapeLayout::Update(float /*dt*/) {
    bool wide = IsWide();
    if (!_applied || wide != _wide) Apply(wide);
}

void LandscapeLayout::Apply(bool wide) {
    _wide = wide;
    _applied = true;
    for (Entry& e : _entries) {
        UiRect* rect = e.part.Get();
        if (!rect) continue;
        UiText* text = e.text.Get();
        if (!wide) {
            rect->anchorMin = e.anchorMin;
            rect->anchorMax = e.anchorMax;
            rect->offsetMin = e.offsetMin;
            rect->offsetMax = e.offsetMax;
            if (text) {
                text->fontSize = e.fontSize;
                if (e.landscape.lineLength > 0) text->text = e.lines;
            }
            continue;
        }
        if (text && e.landscape.fontSize > 0.0f) text->fontSize = e.landscape.fontSize;
        if (text && e.landscape.lineLength > 0) text->text = Rewrap(e.lines, e.landscape.lineLength);
        glm::vec2 size = e.landscape.size == glm::vec2(0.0f) ? e.offsetMax - e.offsetMin : e.landscape.size;
        // With both anchors on one point the offsets alone set the size: center (100, 50) and size
        // (200, 80) give offsets (0, 10) and (200, 90).
        rect->anchorMin = rect->anchorMax = e.landscape.anchor;
        rect->offsetMin = e.landscape.center - size * 0.5f;
        rect->offsetMax = e.landscape.center + size * 0.5f;
    }
}

}  // namespace hr
