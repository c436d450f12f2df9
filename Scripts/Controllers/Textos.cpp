/*
 * Collects the rows each Registro brings into one list, read through FilasDeCodigo.
 */
#include "Controllers/Textos.hpp"

namespace textos {

namespace {

std::vector<Fila>& Filas() {
    // Built on first use, so static Registro objects find it ready.
    static std::vector<Fila> filas;
    return filas;
}

} // namespace

const std::vector<Fila>& FilasDeCodigo() {
    return Filas();
}

Registro::Registro(std::vector<Fila> filas) {
    for (Fila& f : filas)
        Filas().push_back(std::move(f));
}

} // namespace textos
