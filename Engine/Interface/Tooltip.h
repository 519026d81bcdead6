#pragma once
// One line of help text at the bottom centre of the screen: a text control
// named "Tooltip" that slides in from the right and out to the left. At
// most one is current; a closed one finishes sliding out while the next
// slides in.

#include <cstdint>

#include "Engine/Core/Process.h"

class TextControl;

class ShowTooltipProcess : public Process {
public:
    int32_t Closing = 0;
    TextControl* TipControl;
    ProcessHandle SequenceHandle;  // the appear, after Close the disappear
    ProcessHandle RenderHandle;

    explicit ShowTooltipProcess(const char16_t* text);
    ~ShowTooltipProcess() override;
    // Ends once closed and slid out.
    int Update() override;
    // Turns back from wherever the slide-in has got to.
    void Close();
};

// The tooltip shown last and not yet closed, or null.
extern ShowTooltipProcess* CurrentTooltip;

// Closes the shown tooltip; a non-empty text then shows a new one.
void ShowTooltip(const char16_t* text);
