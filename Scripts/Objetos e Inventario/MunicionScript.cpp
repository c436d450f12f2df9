/*
 * Writes the bullet count into the item's description through the ObjInfoScript on the same
 * object. The first call saves the original descriptions, and each call then rebuilds one
 * language's entry from that copy. ObjInfoScript refreshes its shown text only in its own
 * GenerateText, so that has to run after ActualizarInfos for a new count to appear.
 */
#include "Objetos e Inventario/MunicionScript.hpp"

#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"

ENG_REGISTER(MunicionScript)

namespace {

// clang-format off
constexpr textos::Texto kCabeza = {
    "Esta caja tiene ", "This box has ", "Esta caixa tem ", "Questa scatola ha ",
    "Cette boîte contient ", "Diese Schachtel enthält noch ", "В этой коробке осталось ",
    "这盒子弹还剩 ", "この箱の残り弾数は ", "이 상자에 남은 총알은 "};
constexpr textos::Texto kCola = {
    " balas restantes", " bullets remaining", " balas restantes", " proiettili rimasti",
    " balles restantes", " Patronen", " патронов", " 发", " 発", " 발"};
// clang-format on
const textos::Registro kFilas({{"MunicionScript.cpp", "kCabeza", &kCabeza},
                               {"MunicionScript.cpp", "kCola", &kCola}});

} // namespace

void MunicionScript::Reflect(eng::ClassBuilder<MunicionScript>& c) {
    c.field("CantidadMunicion", &MunicionScript::CantidadMunicion, eng::Saved)
        .field("actualizarInfo", &MunicionScript::actualizarInfo)
        .field("InfoOriginal", &MunicionScript::InfoOriginal)
        .method("ActualizarInfos", &MunicionScript::ActualizarInfos);
}

void MunicionScript::ActualizarInfos(int cualIdioma) {
    if (!inicializado) {
        info = get<ObjInfoScript>();
        if (actualizarInfo && info)
            InfoOriginal.insert(InfoOriginal.end(), info->Descripciones.begin(),
                                info->Descripciones.end());
        inicializado = true;
    }
    auto cabeza = textos::Elegir(kCabeza, cualIdioma);
    // With 12 bullets the English line reads "This box has 12 bullets remaining". A language
    // without a phrase leaves QuedanBalas as it was.
    if (cabeza)
        QuedanBalas = std::string(*cabeza) + std::to_string(CantidadMunicion) +
                      std::string(*textos::Elegir(kCola, cualIdioma));
    if (!actualizarInfo || !info || !cabeza) return;
    // A negative index becomes a huge size_t here, so the bounds test below rejects it too.
    const size_t i = size_t(cualIdioma);
    if (i >= InfoOriginal.size() || i >= info->Descripciones.size()) return;
    info->Descripciones[i] = InfoOriginal[i] + "<br><br><color=yellow>" + QuedanBalas;
}
