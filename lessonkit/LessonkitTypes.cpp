/*
 * Publishes the lesson components to the engine's type registry, tying a text name to each C++
 * type and to chosen fields and methods. Lesson scenes refer to types by these names, so the
 * strings are a contract of their own: a C++ member can be renamed freely, but a changed string no
 * longer matches what refers to it. State that a component works out at run time is largely left
 * off the lists. The same call also installs the scene-switch hook and passes the registry on to
 * the scene scripts.
 */
#include "lessonkit/LessonkitTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "frame/frameHooks.h"
#include "lessonkit/Draw.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/InputControl.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/MKF.h"
#include "lessonkit/bihuamiaohong.h"
#include "lessonkit/book.h"
#include "lessonkit/bookPages.h"
#include "lessonkit/drawController.h"
#include "lessonkit/huaxian.h"
#include "lessonkit/idlePrompt.h"
#include "lessonkit/microContrl.h"
#include "lessonkit/scene/SceneScriptsTypes.h"
#include "lessonkit/touchControl.h"
#include "lessonkit/wrongAnswer.h"
#include "lessonkit/xieyixie.h"

namespace pinyin {

// Takes the registry by reference and only adds to it. The hook below is assigned rather than
// added, so a later assignment to beforeSceneSwitch would replace this one.
void registerLessonkitTypes(engine::TypeRegistry& r) {
  // A scene switch ends a recording of the read-aloud panel.
  frameHooks::beforeSceneSwitch = [](engine::World& world) {
    // Looks the panel up in the world at the moment of the switch, and does nothing in a world
    // without one.
    if (auto* mic = world.findComponent<microContrl>()) mic->stopRecorder();
  };
  // Spellings such as TostarRecoder are part of the registered names, so correct them only
  // together with whatever uses them. The starRecoder method that Timeline_::Sound calls is not
  // listed, as C++ code reaches it directly.
  r.add<microContrl>("microContrl")
      .field("valMine", &microContrl::valMine)
      .field("voiceReturnValue", &microContrl::voiceReturnValue)
      .field("waitForSecond", &microContrl::waitForSecond)
      .field("audioPath_yes", &microContrl::audioPath_yes)
      .field("audioPath_no", &microContrl::audioPath_no)
      .method("TostarRecoder", &microContrl::TostarRecoder)
      .method("AndroidControlTip", &microContrl::AndroidControlTip)
      .method("voiceChange", &microContrl::voiceChange)
      .method("stopRecorder", &microContrl::stopRecorder)
      .method("next", &microContrl::next)
      .method("voiceCallback", &microContrl::voiceCallback)
      .method("voiceComplete", &microContrl::voiceComplete)
      .method("openMicro_yes", &microContrl::openMicro_yes)
      .method("openMicro_no", &microContrl::openMicro_no)
      .method("controlTip", &microContrl::controlTip)
      .method("skipMicro", &microContrl::skipMicro)
      .method("openMicro", &microContrl::openMicro)
      .method("closeMicro", &microContrl::closeMicro)
      .method("StartClose", &microContrl::StartClose)
      .method("StopClose", &microContrl::StopClose);
  // GetMKF and gatmkf are separate methods with similar names, so one entry cannot stand in for
  // the other.
  r.add<MKF>("MKF")
      .field("mkf", &MKF::mkf)
      .field("game", &MKF::game)
      .method("GetMKF", &MKF::GetMKF)
      .method("gatmkf", &MKF::gatmkf);
  // The counters themselves are not fields here, so by name they can only be raised one at a time.
  // Both methods return the GoodGame, which lets Timeline_::Go chain them.
  r.add<GoodGame>("GoodGame").method("Add_hudong", &GoodGame::Add_hudong).method("Add_kaikou", &GoodGame::Add_kaikou);
  // The registered name puts the underscore first, unlike the class name. PlayableDirector is left
  // out because start takes it from the component's own object, and dianji and gameObjects1 are
  // run-time state. The methods take nothing, an object, an asset or a bool, so a handler with
  // another kind of argument needs a registry that can pass it. Go and No must keep these names,
  // since Sound hands them over as text.
  r.add<Timeline_>("_Timeline")
      .field("TgameObject", &Timeline_::TgameObject)
      .field("FgameObject", &Timeline_::FgameObject)
      .field("goodgame", &Timeline_::goodgame)
      .method("TimelineStop", &Timeline_::TimelineStop)
      .method("TimelineBegin", &Timeline_::TimelineBegin)
      .method("TimelineGo", &Timeline_::TimelineGo)
      .method("TimelinePlay", &Timeline_::TimelinePlay)
      .method("GameObject_TimelinePlay", &Timeline_::GameObject_TimelinePlay)
      .method("GoTime", &Timeline_::GoTime)
      .method("gameObjectSetAciveTrue", &Timeline_::gameObjectSetAciveTrue)
      .method("gameObjectSetAciveFalse", &Timeline_::gameObjectSetAciveFalse)
      .method("TimelineAudio", &Timeline_::TimelineAudio)
      .method("Audio", &Timeline_::Audio)
      .method("chooseGameObject", &Timeline_::chooseGameObject)
      .method("chooseGameObjectSetAciveTrue", &Timeline_::chooseGameObjectSetAciveTrue)
      .method("dianji_GameObjectNext", &Timeline_::dianji_GameObjectNext)
      .method("GameObjectNext", &Timeline_::GameObjectNext)
      .method("Sound", &Timeline_::Sound)
      .method("Go", &Timeline_::Go)
      .method("No", &Timeline_::No);
  // Only the two step objects are set from outside; the video and its buttons are found by start.
  // onPrepared and onEnd are not listed because they answer the player's events, and UI_Yes is the
  // named way into onEnd.
  r.add<VideoPlayer_>("_VideoPlayer")
      .field("TgameObject", &VideoPlayer_::TgameObject)
      .field("FgameObject", &VideoPlayer_::FgameObject)
      .method("Video_Stop", &VideoPlayer_::Video_Stop)
      .method("Video_Play", &VideoPlayer_::Video_Play)
      .method("Skip", &VideoPlayer_::Skip)
      .method("UI_Yes", &VideoPlayer_::UI_Yes)
      .method("UI_No", &VideoPlayer_::UI_No);
  // Has no fields, since openControl supplies the object to confirm and the panel is found by its
  // child name.
  r.add<videoControlMain>("videoControlMain")
      .method("openControl", &videoControlMain::openControl)
      .method("userConfirm", &videoControlMain::userConfirm)
      .method("userCancel", &videoControlMain::userCancel);
  // The press entry lets a button or event advance the pictures, with the same effect as a click
  // on the object itself.
  r.add<Next>("Next").method("press", &Next::press);
  r.add<drawController>("drawController")
      .field("enAbeldDraw", &drawController::enAbeldDraw)
      .method("nextBiHua", &drawController::nextBiHua)
      .method("hidePrevBihua", &drawController::hidePrevBihua)
      .method("playAnima", &drawController::playAnima)
      .method("bihuaCompCall", &drawController::bihuaCompCall)
      .method("hideTips", &drawController::hideTips)
      .method("setDrawEnable", &drawController::setDrawEnable)
      .method("setDrawDisable", &drawController::setDrawDisable);
  // Registered by name alone, with no settings or handlers to bind.
  r.add<drawOnclick>("drawOnclick");
  // The image is the only outside setting; DrawDriver::start supplies the canvas and camera
  // through Init, which also creates the textures.
  r.add<Draw>("Draw").field("rawImage", &Draw::rawImage);
  // The brushColor and size fields reach the brush in start. Changing them later has no effect on
  // it by itself; ChangeColor and ChangeSize update the field and the brush together. The palette
  // is not listed, so ChangeColor picks from the four colours in the header: index 1 is red, and
  // index 4 is refused with a logged error.
  r.add<DrawDriver>("DrawDriver")
      .field("drawComponent", &DrawDriver::drawComponent)
      .field("canvasRect", &DrawDriver::canvasRect)
      .field("brushColor", &DrawDriver::brushColor)
      .field("MyCamera", &DrawDriver::MyCamera)
      .field("size", &DrawDriver::size)
      .method("ChangeColor", &DrawDriver::ChangeColor)
      .method("ChangeSize", &DrawDriver::ChangeSize)
      .method("Clear", &DrawDriver::Clear);
  r.add<touchControl>("touchControl")
      .field("TLObj", &touchControl::TLObj)
      .field("BRObj", &touchControl::BRObj)
      .method("computBoxPosi", &touchControl::computBoxPosi)
      .method("onColide", &touchControl::onColide);
  r.add<iTouch>("iTouch").field("canvas", &iTouch::canvas);
  r.add<idlePrompt>("idlePrompt")
      .field("clip", &idlePrompt::clip)
      .field("pulse", &idlePrompt::pulse)
      .field("idleSeconds", &idlePrompt::idleSeconds)
      .field("times", &idlePrompt::times)
      .method("sayAgain", &idlePrompt::sayAgain);
  r.add<wrongAnswer>("wrongAnswer").field("clip", &wrongAnswer::clip).method("shake", &wrongAnswer::shake);
  r.add<dy_mofashi>("dy_mofashi")
      .field("PlayableDirector", &dy_mofashi::PlayableDirector)
      .method("startTuoDong", &dy_mofashi::startTuoDong);
  // The second template argument ties this entry to dy_mofashi, registered just above, so
  // PlayableDirector and startTuoDong are not listed again.
  r.add<baoshi, dy_mofashi>("baoshi")
      .field("luzi", &baoshi::luzi)
      .field("shui", &baoshi::shui)
      .field("R", &baoshi::R)
      .field("G", &baoshi::G)
      .field("B", &baoshi::B)
      .field("A", &baoshi::A);
  // The lessons' scenes also name the two drags by their full names.
  r.add<dy_mofashi, dy_mofashi>("pinyin.All.dy_mofashi");
  // Tied to baoshi in the same way, so its six fields are written out only once. A field added to
  // baoshi belongs in the short-named entry.
  r.add<baoshi, baoshi>("pinyin.All.baoshi");
  r.add<xieyixie>("xieyixie")
      .field("PlayableDirector", &xieyixie::PlayableDirector)
      .field("FgameObject", &xieyixie::FgameObject)
      .field("TgameObject", &xieyixie::TgameObject)
      .method("startXieYiXie", &xieyixie::startXieYiXie)
      .method("closeXieYiXie", &xieyixie::closeXieYiXie)
      .method("bihuaNext", &xieyixie::bihuaNext)
      .method("gameObject_Next", &xieyixie::gameObject_Next);
  // The differing spellings of lineStartWith and lineEndWidth are both registered names, so they
  // have to stay as they are.
  r.add<huaxian>("huaxian")
      .field("target", &huaxian::target)
      .field("parentObj", &huaxian::parentObj)
      .field("posiObj", &huaxian::posiObj)
      .field("lineStartWith", &huaxian::lineStartWith)
      .field("lineEndWidth", &huaxian::lineEndWidth)
      .field("padding", &huaxian::padding)
      .method("Clear", &huaxian::Clear);
  // BtnEvent is overloaded, and the cast selects the version without parameters, which works on
  // the selected control. Without the cast the compiler could not tell which overload is meant.
  // AllplayName is public but not listed, so it cannot be set by name here.
  r.add<bihuamiaohong::Btn>("pinyin.bihuamiaohong.Btn")
      .field("Button", &bihuamiaohong::Btn::Button)
      .field("FreeNumber", &bihuamiaohong::Btn::FreeNumber)
      .field("close", &bihuamiaohong::Btn::close)
      .field("Tip", &bihuamiaohong::Btn::Tip)
      .method("RenewBtn", &bihuamiaohong::Btn::RenewBtn)
      .method("BtnEvent", static_cast<void (bihuamiaohong::Btn::*)()>(&bihuamiaohong::Btn::BtnEvent))
      .method("openThis", &bihuamiaohong::Btn::openThis)
      .method("closeThis", &bihuamiaohong::Btn::closeThis)
      .method("openTip", &bihuamiaohong::Btn::openTip)
      .method("closeTip", &bihuamiaohong::Btn::closeTip);
  // OpenGameObject is bound with its int parameter, so whoever calls it by name has to supply the
  // index.
  r.add<bihuamiaohong::Game>("pinyin.bihuamiaohong.Game")
      .field("zimuPerfabAll", &bihuamiaohong::Game::zimuPerfabAll)
      .field("gameWindow", &bihuamiaohong::Game::gameWindow)
      .method("OpenGameObject", &bihuamiaohong::Game::OpenGameObject)
      .method("CloseGameObject", &bihuamiaohong::Game::CloseGameObject);
  r.add<bihuamiaohong::Event>("pinyin.bihuamiaohong.Event")
      .method("Next", &bihuamiaohong::Event::Next)
      .method("startXieYiXie", &bihuamiaohong::Event::startXieYiXie);
  r.add<bihuamiaohong::Trace>("pinyin.bihuamiaohong.Trace")
      .field("reach", &bihuamiaohong::Trace::reach)
      .method("demonstrate", &bihuamiaohong::Trace::demonstrate);
  r.add<bihuamiaohong::Types_Top>("pinyin.bihuamiaohong.Types_Top")
      .field("zm", &bihuamiaohong::Types_Top::zm)
      .field("types", &bihuamiaohong::Types_Top::types)
      .method("dianji", &bihuamiaohong::Types_Top::dianji);
  // The twelve images form two mirrored sets of six, one for each side of the book, and an image
  // added to one side usually needs its partner here. The page counters and isTurning are left out
  // as running state. A turningTime that is not set keeps the default of 1.
  r.add<book>("book")
      .field("sprites", &book::sprites)
      .field("turningTime", &book::turningTime)
      .field("leftBottomPage_Appear", &book::leftBottomPage_Appear)
      .field("leftTopCover_DisAppear", &book::leftTopCover_DisAppear)
      .field("leftTopPage_DisAppear", &book::leftTopPage_DisAppear)
      .field("leftNextCover", &book::leftNextCover)
      .field("leftNextPage", &book::leftNextPage)
      .field("leftPageShadow", &book::leftPageShadow)
      .field("rightBottomPage_Appear", &book::rightBottomPage_Appear)
      .field("rightTopCover_DisAppear", &book::rightTopCover_DisAppear)
      .field("rightTopPage_DisAppear", &book::rightTopPage_DisAppear)
      .field("rightNextCover", &book::rightNextCover)
      .field("rightNextPage", &book::rightNextPage)
      .field("rightPageShadow", &book::rightPageShadow)
      .method("PageTurning_Left", &book::PageTurning_Left)
      .method("PageTurning_Right", &book::PageTurning_Right);
  // Book may stay unset, as update then uses the book it finds in the world.
  r.add<InputControl>("InputControl").field("Book", &InputControl::Book);
  r.add<bookPages>("bookPages")
      .field("Book", &bookPages::Book)
      .field("texts", &bookPages::texts)
      .field("voices", &bookPages::voices)
      .field("ending", &bookPages::ending);
  // The scene scripts add their own types to the same registry, after the shared components above
  // are in place.
  registerSceneScriptsTypes(r);
}

}  // namespace pinyin
