#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "toolkit/input/game_controllers.h"
#include "toolkit/input/key_state.h"

#include <QGuiApplication>
#include <QTest>

#include <SDL.h>

#include <cstdlib>
#include <list>
#include <string>

namespace
{

// A controller of SDL's own making, plugged in from its construction to unplug(). What it
// holds is handed to SDL whenever SDL reads it, as a real controller's state would be.
class VirtualController
{
public:
    // A pad SDL knows, or one that only a mapping from SDL_GAMECONTROLLERCONFIG makes usable:
    // its d-pad is a hat, and SDL has no mapping of its own for it.
    enum class Kind { Known, Odd };

    explicit VirtualController(Kind kind = Kind::Known)
    {
        SDL_VirtualJoystickDesc description = describe(kind);
        description.userdata = this;
        description.Update = [](void *self) { static_cast<VirtualController *>(self)->hand(); };
        const int index = SDL_JoystickAttachVirtualEx(&description);
        m_id = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    }
    ~VirtualController() { unplug(); }
    VirtualController(const VirtualController &) = delete;
    VirtualController &operator=(const VirtualController &) = delete;

    bool isPlugged() const { return m_id >= 0; }
    void unplug()
    {
        for (int index = 0; m_id >= 0 && index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == m_id) {
                SDL_JoystickDetachVirtual(index);
                m_id = -1;
            }
        }
    }

    // One way of holding, as a word: "up" and "down" on the d-pad, or "stick=Y" for the
    // left stick's vertical position (negative is up). Several words may be held at once.
    void hold(const QString &control)
    {
        if (control == QLatin1String("up"))
            m_up = true;
        else if (control == QLatin1String("down"))
            m_down = true;
        else if (control.startsWith(QLatin1String("stick=")))
            m_stickY = static_cast<Sint16>(control.mid(6).toInt());
    }
    void letGo()
    {
        m_up = m_down = false;
        m_stickY = 0;
    }

    static SDL_VirtualJoystickDesc describe(Kind kind)
    {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        if (kind == Kind::Known) {
            description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            description.naxes = SDL_CONTROLLER_AXIS_MAX;
            description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            description.name = "Test pad";
        } else {
            description.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            description.naxes = 2;
            description.nbuttons = 2;
            description.nhats = 1;
            description.name = "Odd pad";
        }
        return description;
    }

private:
    void hand()
    {
        SDL_Joystick *joystick = SDL_JoystickFromInstanceID(m_id);
        if (SDL_JoystickNumHats(joystick) > 0) {
            const Uint8 hat = (m_up ? SDL_HAT_UP : 0) | (m_down ? SDL_HAT_DOWN : 0);
            SDL_JoystickSetVirtualHat(joystick, 0, hat);
        } else {
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, m_up);
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, m_down);
        }
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, m_stickY);
    }

    SDL_JoystickID m_id = -1;
    bool m_up = false;
    bool m_down = false;
    Sint16 m_stickY = 0;
};

// The mapping a player would put in SDL_GAMECONTROLLERCONFIG for the odd pad: d-pad on the hat.
std::string oddPadMapping()
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const SDL_VirtualJoystickDesc description =
        VirtualController::describe(VirtualController::Kind::Odd);
    const int index = SDL_JoystickAttachVirtualEx(&description);
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // Mappings as players share them leave out the checksum of the name (its second 16 bits).
    std::string mapping(guid);
    mapping.replace(4, 4, "0000");
    return mapping + ",Odd pad,dpup:h0.1,dpdown:h0.4,lefty:a1,";
}

void setFocus(Qt::ApplicationState state)
{
    emit qApp->applicationStateChanged(state);
}

QPoint paddleTops()
{
    return {Form1->Image2->y(), Form1->Image3->y()};
}

} // namespace

class GameControllersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneTick_data();
    void oneTick();
    void takenUpAtTheNextTick();
    void removalLetsGo();
    void remainingOnesTakeTheirPlacesAgain();
    void onlyWhileTheGameIsActive();
    void mappingFromTheEnvironment();
    void noEventsPileUp();

private:
    void tick() { Form1->Przesun(Form1->Timer1); }

    std::unique_ptr<WindowSetFixture> m_fixture;
    std::list<VirtualController> m_controllers;
};

void GameControllersTest::initTestCase()
{
    // Read by SDL when the controllers are opened, which has to come after this.
    qputenv("SDL_GAMECONTROLLERCONFIG", QByteArray::fromStdString(oddPadMapping()));
    GameControllers::instance();
    VirtualController probe;
    if (!probe.isPlugged())
        QSKIP("SDL has no virtual controllers here");
}

void GameControllersTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->setUp(WindowSetFixture::WindowsCreated));
    setFocus(Qt::ApplicationActive);
    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    tick(); // with nothing held and no controller left over from the test before
    QCOMPARE(paddleTops(), QPoint(48, 424));
    QCOMPARE(GameControllers::instance().connectedCount(), 0);
}

void GameControllersTest::cleanup()
{
    m_controllers.clear();
    GameControllers::instance().poll();
    m_fixture.reset();
}

void GameControllersTest::oneTick_data()
{
    // What each of up to three controllers holds ("up", "down", "stick=Y"; "-": plugged in,
    // holding nothing), the keys held, and where one tick puts the paddles (from 48 and 424).
    QTest::addColumn<QStringList>("controllers");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("tops");

    QTest::newRow("first, d-pad up: left paddle up") << QStringList{"up"} << "" << QPoint(38, 424);
    QTest::newRow("first, d-pad down: left paddle down")
        << QStringList{"down"} << "" << QPoint(58, 424);
    QTest::newRow("first, stick all the way up")
        << QStringList{"stick=-32768"} << "" << QPoint(38, 424);
    QTest::newRow("first, stick all the way down")
        << QStringList{"stick=32767"} << "" << QPoint(58, 424);
    QTest::newRow("first, stick just past half way up")
        << QStringList{"stick=-16384"} << "" << QPoint(38, 424);
    QTest::newRow("first, stick just past half way down")
        << QStringList{"stick=16384"} << "" << QPoint(58, 424);
    QTest::newRow("first, stick half way up: nothing")
        << QStringList{"stick=-16383"} << "" << QPoint(48, 424);
    QTest::newRow("first, stick half way down: nothing")
        << QStringList{"stick=16383"} << "" << QPoint(48, 424);
    QTest::newRow("second, d-pad up: right paddle up")
        << QStringList{"-", "up"} << "" << QPoint(48, 414);
    QTest::newRow("second, stick down: right paddle down")
        << QStringList{"-", "stick=32767"} << "" << QPoint(48, 434);
    QTest::newRow("two controllers, two paddles")
        << QStringList{"down", "up"} << "" << QPoint(58, 414);
    QTest::newRow("third is ignored") << QStringList{"-", "-", "up"} << "" << QPoint(48, 424);
    QTest::newRow("third is ignored, the first two move")
        << QStringList{"down", "stick=-32768", "up stick=32767"} << "" << QPoint(58, 414);
    // Both directions at once: down then up for the left paddle, up then down for the right.
    QTest::newRow("first, d-pad both ways") << QStringList{"up down"} << "" << QPoint(48, 424);
    QTest::newRow("first, d-pad up and stick down")
        << QStringList{"up stick=32767"} << "" << QPoint(48, 424);
    QTest::newRow("second, d-pad down and stick up")
        << QStringList{"-", "down stick=-32768"} << "" << QPoint(48, 424);
    // Held on either counts as held: once, not twice.
    QTest::newRow("d-pad up with Q") << QStringList{"up"} << "q" << QPoint(38, 424);
    QTest::newRow("d-pad up with Z: both ways") << QStringList{"up"} << "z" << QPoint(48, 424);
    QTest::newRow("second's stick up with L: both ways")
        << QStringList{"-", "stick=-32768"} << "l" << QPoint(48, 424);
    QTest::newRow("first holds nothing, keys P and Z")
        << QStringList{"-"} << "pz" << QPoint(58, 414);
}

void GameControllersTest::oneTick()
{
    QFETCH(QStringList, controllers);
    QFETCH(QString, keys);
    QFETCH(QPoint, tops);

    for (const QString &holds : controllers) {
        VirtualController &controller = m_controllers.emplace_back();
        QVERIFY(controller.isPlugged());
        for (const QString &control : holds.split(' ', Qt::SkipEmptyParts))
            controller.hold(control);
    }
    for (const QChar key : keys)
        QTest::keyPress(Form1, key.toUpper().toLatin1());
    tick();
    for (const QChar key : keys)
        QTest::keyRelease(Form1, key.toUpper().toLatin1());
    QCOMPARE(paddleTops(), tops);
    QCOMPARE(GameControllers::instance().connectedCount(), static_cast<int>(controllers.size()));
}

void GameControllersTest::takenUpAtTheNextTick()
{
    // Plugged in during a match with the d-pad already held.
    VirtualController &controller = m_controllers.emplace_back();
    controller.hold("down");
    tick();
    QCOMPARE(paddleTops(), QPoint(58, 424));
    tick();
    QCOMPARE(paddleTops(), QPoint(68, 424));
    controller.letGo();
    tick();
    QCOMPARE(paddleTops(), QPoint(68, 424));
}

void GameControllersTest::removalLetsGo()
{
    VirtualController &first = m_controllers.emplace_back();
    VirtualController &second = m_controllers.emplace_back();
    first.hold("down");
    second.hold("stick=-32768");
    tick();
    QCOMPARE(paddleTops(), QPoint(58, 414));
    second.unplug();
    tick();
    QCOMPARE(paddleTops(), QPoint(68, 414));
    first.unplug();
    tick();
    QCOMPARE(paddleTops(), QPoint(68, 414));
    QCOMPARE(GameControllers::instance().connectedCount(), 0);
}

void GameControllersTest::remainingOnesTakeTheirPlacesAgain()
{
    VirtualController &first = m_controllers.emplace_back();
    VirtualController &second = m_controllers.emplace_back();
    VirtualController &third = m_controllers.emplace_back();
    second.hold("up");
    third.hold("down");
    tick();
    QCOMPARE(paddleTops(), QPoint(48, 414));
    // The second becomes the first and moves the left paddle; the third moves the right one.
    first.unplug();
    tick();
    QCOMPARE(paddleTops(), QPoint(38, 424));
    // A controller plugged in now comes after the ones still there.
    VirtualController &fourth = m_controllers.emplace_back();
    fourth.hold("up");
    second.unplug();
    tick();
    QCOMPARE(paddleTops(), QPoint(48, 414));
}

void GameControllersTest::onlyWhileTheGameIsActive()
{
    VirtualController &first = m_controllers.emplace_back();
    first.hold("down");
    tick();
    QCOMPARE(paddleTops(), QPoint(58, 424));
    setFocus(Qt::ApplicationInactive);
    QVERIFY(GetKeyState(static_cast<int>(kelvane::PaddleKey::Z)) == 0);
    tick();
    QCOMPARE(paddleTops(), QPoint(58, 424));
    // Taken up while another program has the focus, and counted once the game has it back.
    VirtualController &second = m_controllers.emplace_back();
    second.hold("up");
    tick();
    QCOMPARE(paddleTops(), QPoint(58, 424));
    setFocus(Qt::ApplicationActive);
    tick();
    QCOMPARE(paddleTops(), QPoint(68, 414));
}

void GameControllersTest::mappingFromTheEnvironment()
{
    VirtualController &odd = m_controllers.emplace_back(VirtualController::Kind::Odd);
    odd.hold("down");
    tick();
    QCOMPARE(GameControllers::instance().connectedCount(), 1);
    QCOMPARE(paddleTops(), QPoint(58, 424));
    odd.letGo();
    odd.hold("up");
    tick();
    QCOMPARE(paddleTops(), QPoint(48, 424));
}

void GameControllersTest::noEventsPileUp()
{
    // Nobody reads SDL's event queue in this program: what controllers do must not fill it.
    VirtualController &first = m_controllers.emplace_back();
    for (const char *holds : {"up", "down", "stick=32767", "stick=-32768"}) {
        first.letGo();
        first.hold(holds);
        tick();
    }
    first.unplug();
    tick();
    QCOMPARE(
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE),
        0);
}

QTEST_MAIN(GameControllersTest)
#include "tst_game_controllers.moc"
