/*
 * Brings the ui layer into the engine with one call: the reflected types first, then the scene
 * codecs, the script commands and the GUI.
 */
#include "engine/ui/RegisterUi.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Gui.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneEvent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace skipper {

void registerUi() {
    // Graphic stands ahead of UiImage, RawImage and Text, which name it as their base.
    TypeRegistry::addEach<IPointerHandler, IDragHandler, RectTransform, Canvas, Graphic, UiImage, RawImage, Text,
                          Button, GridLayout, ActiveSwitch, SceneEvent>();
    addUiSceneCodecs();
    addUiScriptCommands();
    Gui::join();
}

}  // namespace skipper
