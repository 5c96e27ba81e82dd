// ShaderPrograms: programs built from Shaders/<name>.glsl, and the current
// program.
#pragma once

#include "platform/StatusCodes.h"

#include <cstdint>
#include <string>

struct RenderContext;
struct RendererState;
struct ShaderProgram;

inline constexpr const char* kShaderFolder = "Shaders/";
inline constexpr uint32_t kProgramCapacity = 512;

bool LoadShaderProgram(RenderContext& ctx, ShaderProgram& program, uint32_t stride, uint32_t capacity,
                       const std::wstring& name);
// Makes `program` current; binds nothing when it already is. False for a
// program that is not loaded.
bool BindProgram(RendererState& renderer, ShaderProgram& program);
