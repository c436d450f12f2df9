#include "Player/IKPlayer.hpp"

ENG_REGISTER(IKPlayer)
