/*
 * Shows one line of help text through a process that owns its text control and the renderer and
 * slide processes working on it. ShowTooltip closes the current tooltip and forgets it at once;
 * the old process slides out by itself while the new one takes its place.
 */
#include "Engine/Interface/Tooltip.h"

#include <cstdio>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/InterfaceEffects.h"

ShowTooltipProcess* CurrentTooltip = nullptr;

ShowTooltipProcess::ShowTooltipProcess(const char16_t* text) : TipControl(new TextControl) {
    SetName("ShowTooltipProcess");
    TextControl& c = *TipControl;
    c.SetText(text);
    c.SetName("Tooltip");
    c.Shadow = 0;
    c.Align = 7;  // bottom centre on X, Y
    c.TextSize = 20;
    c.ColorNormal = 0xFFFFFF;
    c.X = kInterfaceScreenWidth / 2;
    c.Y = kInterfaceScreenHeight;
    c.AntialiasMode = 1;
    c.AntialiasColor = 0xA78767;
    c.Font = 1;
    snprintf(c.AppearEffect, sizeof c.AppearEffect, "%s", "SlideRX");
    c.AppearDelay = 0.0f;
    snprintf(c.DisappearEffect, sizeof c.DisappearEffect, "%s", "SlideXL");
    c.DisappearDelay = 0.0f;
    c.BuildSurfaces();
    // In front of the controls of the default priority.
    RenderHandle = PushProcess(new RenderInterface(TipControl), 0, 40);
    SequenceHandle = PushProcess(new AppearInterface(TipControl), 0, -1);
}

ShowTooltipProcess::~ShowTooltipProcess() {
    // The processes hold the control, so they are killed before it is deleted.
    KillProcess(RenderHandle);
    KillProcess(SequenceHandle);
    KillControlProcesses(TipControl);
    delete TipControl;
    TipControl = nullptr;
    // A newer tooltip may already be current while this one slides out, and its pointer must stay.
    if (CurrentTooltip == this) CurrentTooltip = nullptr;
}

// Closing is tested too, because the sequence is also gone once the slide-in has finished.
int ShowTooltipProcess::Update() { return Closing && !FindProcess(SequenceHandle) ? 0 : 1; }

void ShowTooltipProcess::Close() {
    if (Closing) return;
    Closing = 1;
    // The slide-in stops where it is; the slide-out starts from there.
    KillProcess(SequenceHandle);
    SequenceHandle = PushProcess(new DisappearInterface(TipControl), 0, -1);
}

void ShowTooltip(const char16_t* text) {
    if (CurrentTooltip) {
        CurrentTooltip->Close();
        CurrentTooltip = nullptr;
    }
    if (!text || !*text) return;
    // The result is looked up by handle, since tip may already be deleted after the push.
    auto* tip = new ShowTooltipProcess(text);
    // A full list deletes what it cannot take.
    if (FindProcess(PushProcess(tip, 0, -1))) CurrentTooltip = tip;
}
