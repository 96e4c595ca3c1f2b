#pragma once
// What the battle kernel reads of anything placed on the battle floor: position, face and
// drawing scale. Floor coordinates in pixels: x across, z depth, y screen height of the
// body (y equals z on the floor). Battle elements implement it.
class KzBattleBodyRef {
public:
    virtual ~KzBattleBodyRef() = default;
    virtual double get_x() const = 0;
    virtual double get_y() const = 0;
    virtual double get_z() const = 0;
    // 1 facing right, -1 facing left.
    virtual double get_face() const = 0;
    virtual double get_scale() const = 0;
};
