#include "Enemy/EnemyComunicator.hpp"

ENG_REGISTER(EnemyComunicator)

void EnemyComunicator::Reflect(eng::ClassBuilder<EnemyComunicator>& c) {
    c.method("Disparado", &EnemyComunicator::Disparado);
}

void EnemyComunicator::Disparado(int Daño) {
    ++disparosRecibidos;
    ultimoDaño = Daño;
}
