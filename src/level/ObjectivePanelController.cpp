/*
 * Runs the objective panel as a typing sequence followed by a button press. ShowObjectivePanel
 * stores the flag for later and starts TypeMessage, which steps through the pieces made by
 * SplitCharacters and ends by setting the time scale to 0. OK is the counterpart that sets it back
 * to 1, then uses the stored mode and level to decide whether play begins on foot.
 */
#include "level/ObjectivePanelController.h"

#include "level/LevelCatalogue.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"
#include "platform/ui/Text.h"

namespace ah {

void ObjectivePanelController::OnEnable() {
    instance = this;
}

void ObjectivePanelController::Start() {
    OKButton->SetActive(false);
}

void ObjectivePanelController::ShowObjectivePanel(std::string text, bool timeScale) {
    isTimeScale = timeScale;
    ObjPanel->SetActive(true);
    StartSequence(TypeMessage(std::move(text)));
}

// Takes the text by value, so the sequence owns its copy across the frames it waits. A message of
// three characters waits three frames before the game stops.
Sequence ObjectivePanelController::TypeMessage(std::string text) {
    message = text;
    ObjText->text.clear();
    characters = SplitCharacters(message);
    index = 0;
    while (index < characters.Length()) {
        ObjText->text += characters[index];
        co_await NextFrame{};
        index += 1;
    }
    // The game runs (and the countdown counts) while typing; it stops on the frame after.
    ObjText->text = message;
    Time::SetTimeScale(0);
    OKButton->SetActive(true);
}

void ObjectivePanelController::OK() {
    levelNo = StoredLevel();
    Time::SetTimeScale(1);
    LevelRun& gm = *LevelRun::current;
    gm.PlayClick();
    ObjPanel->SetActive(false);
    if (LevelCatalogue::IsDriving(StoredMode(), levelNo)) {
        // Driving levels start on foot: the driver walks to the truck.
        gm.driver->SetActive(true);
        gm.driverCam->SetActive(true);
        gm.drivingCam->SetActive(false);
        gm.drivingControls->SetActive(false);
    }
    // The flag kept since ShowObjectivePanel, not a time scale: it only decides whether the
    // control choice opens.
    if (isTimeScale) gm.HowToPlayPanel->SetActive(true);
    OKButton->SetActive(false);
}

Array<std::string> ObjectivePanelController::SplitCharacters(const std::string& text) {
    Array<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
        // continuation byte such as 0xA9 matches no pattern and counts as one.
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        // A character cut off by the end of the text is taken byte by byte, which keeps the loop
        // below inside the string.
        if (i + len > text.size()) len = 1;
        // Setting len to 1 also ends this loop. The lead byte then stands alone, and the bytes
        // after it are examined afresh.
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        out.Add(text.substr(i, len));
        i += len;
    }
    return out;
}

void ObjectivePanelController::Reflect(TypeBuilder<ObjectivePanelController>& t) {
    t.Field<&ObjectivePanelController::ObjText>("ObjText")
        .Field<&ObjectivePanelController::ObjPanel>("ObjPanel")
        .Field<&ObjectivePanelController::OKButton>("OKButton")
        .Field<&ObjectivePanelController::levelNo>("levelNo")
        .Field<&ObjectivePanelController::isTimeScale>("isTimeScale")
        .Field<&ObjectivePanelController::message>("message")
        .Field<&ObjectivePanelController::characters>("characters")
        .Field<&ObjectivePanelController::index>("index")
        .Method<&ObjectivePanelController::OK>("OK");
}

}  // namespace ah
