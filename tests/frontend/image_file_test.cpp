// Image files: what is written reads back the same, and what is not an image
// is refused with its file named.
#include "frontend/image_file.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, named after the process and the test, so that tests
// running side by side do not overwrite each other's files.
class ImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mechcity-image-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // Runs after a failed test body too, so the files go along with the directory either way.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ImageFile, APngReadsBackPixelForPixelTopRowFirst) {
    frontend::Pixels p;
    p.width = 3;
    p.height = 2;
    // Two rows of three RGBA pixels, 3 * 2 * 4 = 24 bytes. The pixels with alpha 128 and 0 keep
    // distinct colours, so a writer that multiplied colour by alpha would be caught.
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
              10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0};
    std::string error;
    ASSERT_TRUE(frontend::write_png(dir_ / "a.png", p, error)) << error;
    auto back = frontend::read_image(dir_ / "a.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, p.rgba);
    frontend::flip_rows(*back);
    EXPECT_EQ(back->at(0, 0)[0], 10) << "the bottom row is first after a flip";
    // Column 2 of the second row is now the blue pixel that ended the top row, so its third
    // channel is 255.
    EXPECT_EQ(back->at(2, 1)[2], 255);
}

TEST_F(ImageFile, WhatIsNotAnImageIsRefusedWithItsName) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir_ / "broken.png") << "this is not a png";
    std::ofstream(dir_ / "empty.png");
    for (const char* name : {"broken.png", "empty.png", "missing.png"}) {
        // Declared inside the loop so that a message from the previous file cannot satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(frontend::read_image(dir_ / name, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(ImageFile, ACheckerHasTwoColoursInCells) {
    // With cells of 8 pixels, x = 0 to 7 share a colour and x = 8 starts the other. One cell
    // across and one down, at (8, 8), the first colour returns.
    frontend::Pixels c = frontend::checker_pixels(64, 8);
    ASSERT_EQ(c.width, 64);
    EXPECT_NE(c.at(0, 0)[0], c.at(8, 0)[0]);
    EXPECT_EQ(c.at(0, 0)[0], c.at(7, 7)[0]);
    EXPECT_EQ(c.at(0, 0)[0], c.at(8, 8)[0]);
}

TEST_F(ImageFile, NothingToWriteIsAnError) {
    std::string error;
    EXPECT_FALSE(frontend::write_png(dir_ / "x.png", frontend::Pixels{}, error));
    // The pixels are valid here; the write fails because the parent directory does not exist, and
    // it is not created on demand.
    EXPECT_FALSE(frontend::write_png(dir_ / "no-such-dir" / "x.png", frontend::checker_pixels(), error));
}

}  // namespace
