#pragma once

#include <map>
#include <string>

#include <QImage>

#include "runtime/control.h"

class QLabel;

// A picture that can be placed into animation boxes.
class AnimationObject : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::AnimationObject;
    explicit AnimationObject(const ControlLayout& layout);

    // False (and no picture kept) when the bytes are no picture the program
    // shows (see runtime/picture.h). The picture is decoded here, once, for
    // every box it is placed in.
    bool setPicture(const std::string& bytes);
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};

// Shows the objects placed into it, each under an identifier of its own.
class AnimationBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::AnimationBox;
    AnimationBox(const ControlLayout& layout, QWidget* parent);

    // Places the object's current picture at the box's top-left corner, drawn
    // width x height (the picture's own size where these are 0 or less).
    // Returns the new identifier (from 1), or 0 when the object has no picture.
    int place(const AnimationObject& object, int width, int height);
    // False for an identifier that names no placed object.
    bool remove(int id);
    void clear();
    int objectCount() const { return static_cast<int>(placed_.size()); }

private:
    std::map<int, QLabel*> placed_;
    int nextId_ = 1;
};
