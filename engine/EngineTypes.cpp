/*
 * Fills the TypeRegistry with the engine's component types, tying each name to a C++ type or
 * member pointer. Media, physics and render types come from their own functions; the camera,
 * canvas and user interface types are added here. Where add is given a second type, that type is
 * the base, and its entry stands ahead of those built on it.
 */
#include "engine/EngineTypes.h"

#include "engine/MediaTypes.h"
#include "engine/PhysicsTypes.h"
#include "engine/RenderTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/ActiveMirror.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace engine {

// The strings are what scene files refer to. A C++ member can be renamed freely while its string
// stays, but a changed string no longer matches existing scene data.
void registerEngineTypes(TypeRegistry& r) {
  registerMediaTypes(r);
  registerPhysicsTypes(r);
  registerRenderTypes(r);
  r.add<Camera>("Camera")
      .field("isMain", &Camera::isMain)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background);
  r.add<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("sortingLayerName", &Canvas::sortingLayerName)
      .field("worldCamera", &Canvas::worldCamera)
      .field("overrideSorting", &Canvas::overrideSorting);
  // Base entry for Image and Text: color and raycastTarget are listed here once and not repeated
  // in theirs.
  r.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  r.add<Image, Graphic>("Image")
      .field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
  r.add<Text, Graphic>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("font", &Text::font);
  r.add<ActiveMirror>("ActiveMirror").field("source", &ActiveMirror::source).field("target", &ActiveMirror::target);
  // Base entry for the controls below that name it, which is why none of them lists interactable
  // itself.
  r.add<Selectable>("Selectable").field("interactable", &Selectable::interactable);
  r.add<Button, Selectable>("Button").field("onClick", &Button::onClick);
  r.add<Toggle, Selectable>("Toggle")
      .field("isOn", &Toggle::isOn)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .method("setIsOn", &Toggle::setIsOn, true);
  r.add<Dropdown, Selectable>("Dropdown")
      .field("options", &Dropdown::options)
      .field("value", &Dropdown::value)
      .field("captionText", &Dropdown::captionText)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .method("setValue", &Dropdown::setValue, true);
  // Registered without a base, so nothing is taken over from Graphic's entry here; the chart lists
  // its own barColor.
  r.add<BarChart>("BarChart")
      .field("barColor", &BarChart::barColor)
      .field("gap", &BarChart::gap)
      .field("maxValue", &BarChart::maxValue);
  // value and setValue are separate entries: the field is bound to the member itself, the method
  // to the setter function.
  r.add<Slider, Selectable>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value)
      .field("fillRect", &Slider::fillRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("setValue", &Slider::setValue, true);
  r.add<InputField, Selectable>("InputField")
      .field("text", &InputField::text)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .method("setText", &InputField::setText, true)
      .method("activateInputField", &InputField::activateInputField)
      .method("deactivateInputField", &InputField::deactivateInputField);
  r.add<ScrollView, Selectable>("ScrollView")
      .field("viewport", &ScrollView::viewport)
      .field("content", &ScrollView::content);
}

}  // namespace engine
