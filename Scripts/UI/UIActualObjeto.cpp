/*
 * Fills the held-item panel on request: InicializarActualObjeto reads the inventory once, so it
 * has to be called again when the item or the language changes.
 */
#include "UI/UIActualObjeto.hpp"

#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(UIActualObjeto)

void UIActualObjeto::Reflect(eng::ClassBuilder<UIActualObjeto>& c) {
    c.field("inv", &UIActualObjeto::inv)
        .field("img", &UIActualObjeto::img)
        .field("txt", &UIActualObjeto::txt)
        .method("InicializarActualObjeto", &UIActualObjeto::InicializarActualObjeto);
}

void UIActualObjeto::InicializarActualObjeto() {
    // An object without an ObjInfoScript is treated like empty hands.
    ObjInfoScript* info = inv->currentObj ? inv->currentObj->get<ObjInfoScript>() : nullptr;
    if (!info) {
        img->setEnabled(false);
        txt->text = "";
        return;
    }
    img->setEnabled(true);
    img->sprite = info->Imagen;
    // Comes before Nombre and Descripcion are read, so the panel uses the texts this call leaves.
    info->GenerateText(inv->lang->LangIndex);
    txt->text = "<size=+10><color=yellow>" + info->Nombre + "<br><br><size=-10><color=white>" +
                info->Descripcion;
}
