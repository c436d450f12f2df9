#pragma once
// A trigger volume that says one line once, its spoken flag kept in StoryScript.Dialogos so that
// it survives a save. Declared for the story's boxes until the dialogue triggers are built:
// for now it only checks, when it starts, that its entry is one a story box may take.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class DialogScript;
class LangController;
class StoryScript;

class nuevoDialogoColisionStory : public eng::Behaviour {
    ENG_COMPONENT(nuevoDialogoColisionStory)
public:
    DialogScript* dialog = nullptr;
    LangController* lang = nullptr;
    StoryScript* story = nullptr;
    int dialogoID = 0;
    std::vector<std::string> dialogoLangs;

    void Start() override;

    /// Why `id` is no entry for a story box of `story` (empty when it is one): past the array,
    /// 3 (the veteran's) or a conversation's own.
    static std::string EntradaInvalida(const StoryScript& story, int id);

    static void Reflect(eng::ClassBuilder<nuevoDialogoColisionStory>& c);
};
