/*
 * Each frame, the marks on the level tiles are compared with the stored progress of their mode,
 * and only those that differ are switched. Update calls Mark once per mode with that mode's arrays
 * and settings; no state is kept between frames.
 */
#include "frontend/LevelTileMarks.h"

#include "core/Settings.h"

namespace ah {

namespace {
// A level is completed once the one after it is unlocked.
void Mark(Array<Ref<SceneObject>>& done, Array<Ref<SceneObject>>& chosen, int unlocked, int current) {
    // With unlocked = 3, indexes 0 and 1 (levels 1 and 2) are ticked and index 2 is not. Empty
    // references are skipped.
    for (int i = 0; i < done.Length(); ++i)
        if (done[i] && done[i]->ActiveSelf() != (i + 1 < unlocked)) done[i]->SetActive(i + 1 < unlocked);
    for (int i = 0; i < chosen.Length(); ++i)
        if (chosen[i] && chosen[i]->ActiveSelf() != (i + 1 == current))
            chosen[i]->SetActive(i + 1 == current);
}
}  // namespace

void LevelTileMarks::Update() {
    Mark(doneMarks, chosenMarks, Settings::Get(Settings::LevelCompleted), Settings::Get(Settings::LevelNo0));
    Mark(doneMarksMode2, chosenMarksMode2, Settings::Get(Settings::LevelCompleted1),
         Settings::Get(Settings::LevelNo1));
}

void LevelTileMarks::Reflect(TypeBuilder<LevelTileMarks>& t) {
    t.Field<&LevelTileMarks::doneMarks>("doneMarks")
        .Field<&LevelTileMarks::doneMarksMode2>("doneMarksMode2")
        .Field<&LevelTileMarks::chosenMarks>("chosenMarks")
        .Field<&LevelTileMarks::chosenMarksMode2>("chosenMarksMode2");
}

}  // namespace ah
