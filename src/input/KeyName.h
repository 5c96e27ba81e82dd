// KeyName: the English display name of a Windows virtual-key code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "???" for 0, for codes above 255 and for codes without a name.
std::string KeyName(uint32_t code);
// The code whose name is `name`, case ignored ("left shift" is 0xA0);
// nothing when no key has that name.
std::optional<uint32_t> KeyCodeNamed(std::string_view name);
