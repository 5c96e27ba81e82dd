// Settings: the fields read from config.ini, named after their keys, and the
// fields derived from them.
#pragma once

#include "platform/Platform.h"

#include <cstdint>

struct Settings {
    // [display]
    bool Fullscreen = false;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    int32_t WindowX = 0;
    int32_t WindowY = 0;
    bool Borderless = false;
    bool VSync = false;
    bool TripleBuffering = false;
    int32_t ResolutionX = 0;
    int32_t ResolutionY = 0;
    uint8_t TexFiltering = 0;
    uint8_t TexMipMap = 0;
    uint8_t TexQuality = 0;
    uint8_t AAKind = 0;
    int32_t AAMult = 0;
    uint8_t AOKind = 0;
    int32_t AOResolution = 0;
    uint8_t ShadKind = 0;
    int32_t ShadResolution = 0;
    uint8_t Reflections = 0;
    uint8_t PostProcessing = 0;
    uint8_t Particles = 0;
    uint8_t MiscFX = 0;
    float RenderDistance1 = 0.0f;
    float RenderDistance2 = 0.0f;
    bool Subtitles = false;
    uint8_t SubtitlesSettings = 0;
    // [audio]
    uint8_t MasterVolume = 0;
    uint8_t DialogueVolume = 0;
    uint8_t FXVolume = 0;
    uint8_t MusicVolume = 0;
    // [game]
    bool Debug = false;
    bool Cheats = false;
    uint8_t Difficulty = 0;
    bool CameraWobble = false;
    bool ModelFit = false; // stand the character up by its file's axes, at the player's height
    uint8_t LanguageMain = 0;
    uint8_t LanguageSub = 0;
    uint8_t LanguageAudio = 0;
    // [controls]
    float mSensibility = 0.0f;
    float xSensibility = 0.0f;
    bool InvertMouseXAxis = false;
    bool InvertMouseYAxis = false;
    bool InvertControllerXAxis = false;
    bool InvertControllerYAxis = false;
    int32_t kDevConsole = 0;
    int32_t kSnapshot = 0;
    int32_t kPause = 0;
    int32_t kForward = 0;
    int32_t kBackward = 0;
    int32_t kLeft = 0;
    int32_t kRight = 0;
    int32_t kSprint = 0;
    int32_t kJump = 0;
    int32_t kAction = 0;

    // Derived: the size keys read as absent or 0, which follow their
    // fallback (the window the desktop, the device the window) when the
    // size they follow changes.
    bool WindowWidthFollows = false;
    bool WindowHeightFollows = false;
    bool ResolutionXFollows = false;
    bool ResolutionYFollows = false;

    // Derived: the cursor's confinement in screen coordinates, the window's
    // aspect ratio and the bounds of the 2D screen space centred on the screen.
    Platform::Rect clipRect;
    float aspectRatio = 0.0f;
    float screenLeft = 0.0f;
    float screenRight = 0.0f;
    float screenTop = 0.0f;
    float screenBottom = 0.0f;
};
