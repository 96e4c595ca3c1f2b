// Figure frames: a simple silhouette of its own per model (build, colours, head-dress and
// what it carries follow from the model id) in a pose that follows the action and the frame:
// breathing bobs, walking swings the legs, attacks and skills reach out, being hit leans
// back, lying down lies flat. Feet stand on the bottom edge, the figure faces right.
#include <cmath>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979;

// The head (a radius), torso height, leg and arm are shares of the canvas height, while the torso
// width is a share of its width, so one build serves a canvas of any size.
struct Build {
    double head, torsoW, torsoH, leg, arm;
    Rgba body, cloth, skin;
    int headdress;  // 0 none, 1 crown, 2 horns, 3 tall hat
    int carries;    // 0 nothing, 1 staff, 2 blade, 3 fan
};

// The look comes from the hash alone, so a model keeps it through all its actions and frames. A
// picture without a model (0) hashes "0" plus its name instead, which lets the name choose the
// look. Legs, torso and head at their largest take 0.36 + 0.32 + 2 * 0.14 = 0.96 of the height, so
// a wider range for one has to come out of another.
Build buildOf(int model, const std::string& name) {
    const uint32_t h = hashOf(std::to_string(model) + (model ? "" : name));
    Build b;
    b.head = 0.10 + (h % 5) * 0.01;
    // Each measure reads the hash from a different bit onward, so one does not simply follow
    // another. With (h >> 3) % 6 == 4 the torso is 0.20 + 4 * 0.025 = 0.30 wide.
    b.torsoW = 0.20 + ((h >> 3) % 6) * 0.025;
    b.torsoH = 0.26 + ((h >> 6) % 4) * 0.02;
    b.leg = 0.30 + ((h >> 8) % 4) * 0.02;
    b.arm = 0.24 + ((h >> 10) % 3) * 0.02;
    b.body = colourOf("b" + std::to_string(h), 0.6, 0.7);
    b.cloth = colourOf("c" + std::to_string(h >> 4), 0.7, 0.55);
    b.skin = Rgba{232, 196, 160, 255}.mixed(colourOf("s" + std::to_string(h)), 0.25);
    b.headdress = static_cast<int>((h >> 12) % 4);
    b.carries = static_cast<int>((h >> 14) % 4);
    return b;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

void paintFigure(Canvas& c, const Picture& p) {
    const double W = c.width(), H = c.height();
    const Build b = buildOf(p.model, p.name);
    // Stops short of 1: four frames give 0, 0.25, 0.5 and 0.75, and swing 0, 1, 0 and -1, so a
    // looping action runs from its last frame into its first without repeating a pose.
    const double t = p.frames > 1 ? double(p.frame) / p.frames : 0;  // 0..1 through the action
    const double swing = std::sin(t * 2 * PI);
    const std::string& a = p.action;

    // Pose: body lean (radians), arm and leg angles from straight down, vertical lift.
    double lean = 0, armFront = 0.3, armBack = -0.3, legFront = 0.08, legBack = -0.08, lift = 0;
    bool lying = false;
    // Words are matched anywhere in the action and the first match wins: "attack1" reaches out,
    // while "stand", "fightbreath" and an empty action match none and breathe.
    if (has(a, "walk") || has(a, "run")) {
        legFront = 0.55 * swing, legBack = -0.55 * swing, armFront = -0.4 * swing, armBack = 0.4 * swing;
        lift = std::fabs(swing) * 0.02;
    } else if (has(a, "attack") || has(a, "skill") || has(a, "union")) {
        // sin(t * PI) climbs from 0 to 1 at half the action and falls back, one stroke out and in,
        // where swing would go through both directions.
        armFront = 0.4 + 1.9 * std::sin(t * PI), armBack = -0.6, lean = 0.12 * std::sin(t * PI);
        legFront = 0.35, legBack = -0.3;
    } else if (has(a, "under") || has(a, "hit") || has(a, "fly")) {
        lean = -0.25 - 0.1 * std::sin(t * PI), armFront = -0.9, armBack = -1.2,
        lift = has(a, "fly") ? 0.15 : 0;
    } else if (has(a, "lay") || has(a, "death") || has(a, "dead")) {
        lying = true;
    } else if (has(a, "jump")) {
        lift = 0.25 * std::sin(t * PI), legFront = 0.7, legBack = -0.2, armFront = 2.4, armBack = 2.0;
    } else {  // breathing and standing
        // 1 + swing is never negative, so breathing lifts the figure by 0 to 0.024 of the height
        // and never pushes it below its standing line.
        lift = 0.012 * (1 + swing), armFront = 0.25 + 0.08 * swing, armBack = -0.25 - 0.08 * swing;
    }

    // Shadow on the ground.
    c.ellipse(W / 2, H - 3, W * 0.28, 3, Rgba{0, 0, 0, 90});
    // Lying is laid out straight from canvas shares with the head to the right; of the build it
    // takes just the head size and the colours.
    if (lying) {
        const double y = H - H * 0.08;
        c.fill(static_cast<int>(W * 0.18), static_cast<int>(y - H * 0.07), static_cast<int>(W * 0.6),
               static_cast<int>(H * 0.08), b.cloth);
        c.ellipse(W * 0.8, y - H * 0.05, H * b.head, H * b.head * 0.9, b.skin);
        c.line(W * 0.2, y - H * 0.03, W * 0.05, y - H * 0.01, H * 0.05, b.body);
        return;
    }
    // Lift raises the whole figure, because hip, neck and head are each measured up from here. The
    // shadow ignores it and stays on the ground: at the top of a jump on a 128-pixel canvas the
    // feet are 32 pixels higher.
    const double footY = H - 4 - lift * H;
    const double hipX = W / 2, hipY = footY - b.leg * H;
    const double legW = W * 0.07;
    // Draws from a joint at an angle where 0 is straight down and positive turns right, and
    // returns the far end so that something can be attached there.
    auto limb = [&](double fromX, double fromY, double angle, double length, double width, Rgba colour) {
        const double toX = fromX + std::sin(angle) * length, toY = fromY + std::cos(angle) * length;
        c.line(fromX, fromY, toX, toY, width, colour);
        return std::pair<double, double>{toX, toY};
    };
    // Later strokes cover earlier ones, so the order of drawing is the depth: far leg and arm in
    // darker tones, torso and belt, near leg, head, then the near arm with its item.
    limb(hipX - legW * 0.4, hipY, legBack, b.leg * H, legW, b.body.scaled(0.7));
    // The torso turns about the hip. A lean of -0.25 on a torso 38.4 pixels long puts the neck
    // about 9.5 pixels to the left, and shoulders and head follow the neck.
    const double neckX = hipX + std::sin(lean) * b.torsoH * H, neckY = hipY - std::cos(lean) * b.torsoH * H;
    const double shoulderX = neckX, shoulderY = neckY + H * 0.03;
    limb(shoulderX, shoulderY, PI - armBack, b.arm * H, W * 0.06, b.skin.scaled(0.8));
    // Torso as a lean quad of thick lines, with a belt.
    c.line(hipX, hipY, neckX, neckY + H * 0.02, b.torsoW * W, b.cloth);
    c.line(hipX - b.torsoW * W * 0.45, hipY, hipX + b.torsoW * W * 0.45, hipY, H * 0.03, b.body.scaled(0.5));
    limb(hipX + legW * 0.4, hipY, legFront, b.leg * H, legW, b.body);
    const double headY = neckY - b.head * H;
    c.ellipse(neckX, headY, b.head * H * 0.9, b.head * H, b.skin);
    c.ellipse(neckX + b.head * H * 0.45, headY - b.head * H * 0.1, 1.5, 1.5, Rgba{20, 20, 20, 255});  // eye
    const double top = headY - b.head * H;
    switch (b.headdress) {
        case 1:
            for (int i = -1; i <= 1; ++i)
                c.line(neckX + i * b.head * H * 0.5, top + 2, neckX + i * b.head * H * 0.6, top - H * 0.05, 2,
                       Rgba{240, 200, 60, 255});
            break;
        case 2:
            c.line(neckX - b.head * H * 0.6, top + 3, neckX - b.head * H, top - H * 0.06, 3,
                   Rgba{230, 230, 220, 255});
            c.line(neckX + b.head * H * 0.6, top + 3, neckX + b.head * H, top - H * 0.06, 3,
                   Rgba{230, 230, 220, 255});
            break;
        case 3:
            // The hat is 0.09 of the height but starts 0.08 above the head, so it overlaps the
            // head slightly and leaves no gap.
            c.fill(int(neckX - b.head * H * 0.6), int(top - H * 0.08), int(b.head * H * 1.2), int(H * 0.09),
                   b.cloth.scaled(0.6));
            break;
        default:
            break;
    }
    const auto hand = limb(shoulderX, shoulderY, PI - armFront, b.arm * H, W * 0.06, b.skin);
    switch (b.carries) {
        case 1:
            // The staff stays upright whatever the arm does; the blade in the next case repeats
            // the arm's angle and so extends it.
            c.line(hand.first, hand.second - H * 0.25, hand.first, hand.second + H * 0.2, 3,
                   Rgba{150, 100, 50, 255});
            break;
        case 2:
            c.line(hand.first, hand.second, hand.first + std::sin(PI - armFront) * H * 0.22,
                   hand.second + std::cos(PI - armFront) * H * 0.22, 3, Rgba{210, 215, 225, 255});
            break;
        case 3:
            c.ellipse(hand.first, hand.second, W * 0.06, H * 0.05, Rgba{240, 240, 200, 255});
            break;
        default:
            break;
    }
}

}  // namespace assetgen
