// KeyName: the English display name of a Windows virtual-key code.
#pragma once

#include <cstdint>
#include <string>

// "???" for 0, for codes above 255 and for codes without a name.
std::string KeyName(uint32_t code);
