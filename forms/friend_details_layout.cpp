/*
 * Lays out window number 4 as a fixed run of labels, a car list view, two buttons and a picture
 * legend, in the order their control ids are handed out.
 */
#include "forms/friend_details_layout.h"

#include "forms/layout_builder.h"

WindowLayout friendDetailsLayout() {
    using K = ControlKind;
    // Place values are left, top, width and height, as LayoutBuilder copies them.
    LayoutBuilder b(4, "FriendDetailsWindow", {}, {50, 50, 504, 245});
    b.add(K::Label, "标签1", {8, 8, 32, 16}, "现金：");
    b.add(K::TransparentLabel, "透明标签_现金", {42, 6, 80, 20});
    b.add(K::Label, "标签2", {176, 8, 60, 16}, "汽车总价：");
    b.add(K::TransparentLabel, "透明标签_汽车总价", {234, 6, 80, 20});
    b.add(K::Label, "标签3", {348, 8, 56, 16}, "汽车数量：");
    b.add(K::TransparentLabel, "透明标签_汽车数量", {408, 6, 80, 20});

    // The hidden columns keep each car's identifiers for the operations.
    ControlLayout& cars = b.add(K::ListView, "超级列表框1", {8, 32, 480, 150});
    // The seven shown columns take 462 pixels of the list's 480.
    cars.columns = columns({{"停车场Voxa", 94},
                            {"汽车型号", 72},
                            {"汽车价格", 56},
                            {"盈利", 66},
                            {"停留时间", 78},
                            {"收入", 52},
                            {"被举报", 44},
                            {"ID", 0},
                            {"停车位置", 0},
                            {"汽车编号", 0}});
    b.add(K::Button, "按钮1", {64, 192, 62, 20}, "举报");
    b.add(K::Button, "按钮2", {144, 192, 62, 20}, "取消");
    // The legend's pictures stand just before its colons.
    b.add(K::PictureButton, "图形按钮1", {231, 192, 16, 16});
    b.add(K::PictureButton, "图形按钮2", {323, 192, 16, 16});
    b.add(K::PictureButton, "图形按钮3", {415, 192, 16, 16});
    b.add(K::TransparentLabel, "透明标签3", {247, 192, 241, 16},
          "：可以举报，    ：已经举报过    ：不能举报");
    return b.take();
}
