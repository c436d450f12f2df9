#include "Enemy/EnemySpawner.hpp"

ENG_REGISTER(EnemySpawner)
