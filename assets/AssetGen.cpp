// Makes every data file of the demo: models, their textures, the sky and the music.
//   assetgen OUTDIR            write the files into OUTDIR
//   assetgen --preview OUTDIR  also write PPM pictures of the models as the demo frames them
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "Image.h"
#include "ModelFiles.h"
#include "Models.h"
#include "Preview.h"
#include "Song.h"
#include "Textures.h"

namespace {

// One row for each mesh, not each file. The widths pad short names and do not cut long ones.
void Report(const std::string& file, const std::vector<MeshStats>& stats) {
    for (const auto& s : stats) std::printf("%-14s %-10s %5d vertices %5d faces\n", file.c_str(), s.name.c_str(), s.vertices, s.faces);
}

// Everything is made in memory before the first file is written. The preview scenes keep pointers
// to these models and to the sky, so a Data has to outlive them.
struct Data {
    Model planet = PlanetModel(), clouds = CloudModel(), moon = MoonModel(), station = StationModel();
    std::vector<Model> ships = ShipModels();
    Model logo = LogoModel();
    Model velt = NameModel("VELT", "velt"), marrowin = NameModel("MARROWIN", "marrowin"),
          ostrakon = NameModel("OSTRAKON", "ostrakon");
    std::map<std::string, Image> textures;
    Image sky = SkyPicture();

    Data() {
        // The keys are file names without extension: WriteAll adds ".bmp" to them, WritePreviews
        // puts "tex-" before them, and RenderPreview is handed the same map. The sky stays out of
        // it, being a background with a file name of its own.
        textures["boulemap"] = PlanetTexture();
        textures["nuage"] = CloudTexture();
        textures["lune"] = MoonTexture();
        textures["mirhull"] = HullTexture();
        textures["mirpanel"] = PanelTexture();
        textures["mirfoil"] = FoilTexture();
        textures["dornehull"] = ShipHullTexture();
        textures["dorneglass"] = ShipGlassTexture();
        textures["dorneglow"] = ShipGlowTexture();
        textures["quorin"] = LetterTexture(Rgb(60, 110, 230), Rgb(235, 245, 255), Rgb(90, 50, 30), Rgb(250, 180, 90), 91);
        textures["velt"] = LetterTexture(Rgb(255, 250, 190), Rgb(255, 200, 60), Rgb(200, 70, 10), Rgb(255, 150, 40), 92);
        textures["marrowin"] = LetterTexture(Rgb(210, 250, 255), Rgb(80, 190, 255), Rgb(20, 50, 160), Rgb(140, 90, 255), 93);
        textures["ostrakon"] = LetterTexture(Rgb(230, 255, 200), Rgb(90, 230, 120), Rgb(10, 110, 80), Rgb(80, 220, 200), 94);
    }
};

// The directory must exist already. Each file is written while Report's arguments are worked out,
// so its rows appear only once the writing has returned; an exception leaves the files before it
// in place.
void WriteAll(const Data& d, const std::string& dir) {
    Report("boulemap.ase", WriteAse(dir + "/boulemap.ase", {d.planet}));
    Report("nuage.ase", WriteAse(dir + "/nuage.ase", {d.clouds}));
    Report("Lune.ase", WriteAse(dir + "/Lune.ase", {d.moon}));
    Report("mir.3ds", Write3ds(dir + "/mir.3ds", {d.station}));
    // The ships go together into one file, where the other model files are given a single model
    // each.
    Report("dorne.3ds", Write3ds(dir + "/dorne.3ds", d.ships));
    Report("quorin.3ds", Write3ds(dir + "/quorin.3ds", {d.logo}));
    Report("velt.3ds", Write3ds(dir + "/velt.3ds", {d.velt}));
    Report("marrowin.3ds", Write3ds(dir + "/marrowin.3ds", {d.marrowin}));
    Report("ostrakon.3ds", Write3ds(dir + "/ostrakon.3ds", {d.ostrakon}));
    // A std::map runs in key order, so the textures are written in the same order on each run.
    for (const auto& [name, image] : d.textures) WriteBmp(dir + "/" + name + ".bmp", image);
    WriteBmp(dir + "/ciel1b.bmp", d.sky);
    WriteFile(dir + "/fast.xm", ComposeSong());
}

void WritePreviews(const Data& d, const std::string& dir) {
    const double pi = 3.1415926;
    // The logo settled (z = 4000), colour (128, 32, 128), additive and not culled.
    PreviewScene logo;
    logo.background = &d.sky;
    logo.meshes.push_back({&d.logo, RotationX(pi), 3, {0, 0, 4000}, true, false, {128, 32, 128}});
    // Takes the place of the rotation given in the line above: x and y change sign and z stays, a
    // half turn about the z axis.
    logo.meshes.back().rotation = Basis{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    WritePpm(dir + "/logo.ppm", RenderPreview(logo, d.textures));

    // The orbit: planet, clouds, moon, station and ships with the light of scene 3 on.
    PreviewScene orbit;
    orbit.background = &d.sky;
    orbit.light = {1, 0, 1};
    orbit.meshes.push_back({&d.planet, RotationY(0.8), 15, {0, 0, 0}});
    // Same centre as the planet, with 17 against its 15, about 13% more. The two flags are the
    // logo's: additive and not culled.
    orbit.meshes.push_back({&d.clouds, RotationY(1.1), 17, {0, 0, 0}, true, false});
    orbit.meshes.push_back({&d.moon, RotationY(2.0), 3, {-700, -500, 1500}});
    orbit.meshes.push_back({&d.station, RotationY(-0.5), 0.5, {400, -150, 400}});
    // All ships get the same rotation, scale and position, so they keep the places their models
    // give them relative to each other.
    for (const auto& s : d.ships) orbit.meshes.push_back({&s, RotationY(0.7), 7, {-350, 120, 300}});
    WritePpm(dir + "/orbit.ppm", RenderPreview(orbit, d.textures));

    // Close views of the station and the ships.
    PreviewScene station;
    station.light = {1, 0, 1};
    station.meshes.push_back({&d.station, RotationY(0.35), 0.5, {0, 0, 0}});
    WritePpm(dir + "/station.ppm", RenderPreview(station, d.textures));
    PreviewScene ships;
    ships.light = {1, 0, 1};
    for (const auto& s : d.ships) ships.meshes.push_back({&s, RotationY(2.4), 7, {0, 0, 200}});
    WritePpm(dir + "/ships.ppm", RenderPreview(ships, d.textures));
    PreviewScene behind;
    // This scene sets a background but no light, so it keeps PreviewScene's default, unlike the
    // close view before it.
    for (const auto& s : d.ships) behind.meshes.push_back({&s, Basis{}, 7, {0, 0, 900}});
    behind.background = &d.sky;
    WritePpm(dir + "/ships-behind.ppm", RenderPreview(behind, d.textures));

    // The names at rest in front of the viewer, as scenes 7 to 9 hold them.
    const Model* names[] = {&d.velt, &d.marrowin, &d.ostrakon};
    const char* files[] = {"velt.ppm", "marrowin.ppm", "ostrakon.ppm"};
    // The two arrays go in step and the bound is written out, so another name needs an entry in
    // both and a higher bound. The scene is made anew each time round, or the names would pile up
    // in one picture.
    for (int i = 0; i < 3; ++i) {
        PreviewScene s;
        s.camera = {0, 0, 0};
        s.light = {1, 0, 1};
        s.background = &d.sky;
        // The basis keeps x and turns y and z round, a half turn about the x axis.
        s.meshes.push_back({names[i], Basis{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, 2, {0, 0, 900}});
        WritePpm(dir + "/" + files[i], RenderPreview(s, d.textures));
    }
    for (const auto& [name, image] : d.textures) WritePpm(dir + "/tex-" + name + ".ppm", image);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The count is tested first, so argv[1] is not read when no argument was given.
        bool preview = argc == 3 && std::string(argv[1]) == "--preview";
        if (argc != 2 && !preview) {
            std::fprintf(stderr, "usage: assetgen [--preview] OUTDIR\n");
            return 2;
        }
        // The directory comes last in both forms of the command.
        std::string dir = argv[argc - 1];
        // Makes missing parents too and accepts a directory that is already there; a failure
        // throws and ends in the handler below with exit code 1.
        std::filesystem::create_directories(dir);
        Data data;
        WriteAll(data, dir);
        // Done after the data files, so a preview that fails still leaves those written, though
        // the exit code is 1.
        if (preview) WritePreviews(data, dir);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
