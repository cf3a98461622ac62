// The director's designer-set fields: every reference, table and text of
// "/GameController", in the order its registration lists them.
#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

// Selection index carID + 1: entry 0 repeats entry 1, so an unset carID of -1 still finds a robot.
std::vector<Node*> by_selection(const std::vector<Node*>& v) {
    // The list must not be empty, as front() needs an element. Robots A, B, C become A, A, B, C,
    // so carID 0 reads entry 1, which is A, and carID 2 reads entry 3, which is C.
    std::vector<Node*> out{v.front()};
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

json ints(const std::vector<int>& v) {
    // Starting from an array makes an empty vector come out as an empty list and not as null.
    json a = json::array();
    for (int x : v) a.push_back(x);
    return a;
}

json numbers(const std::vector<double>& v) {
    json a = json::array();
    for (double x : v) a.push_back(number(x));
    return a;
}

}  // namespace

// Collects the fields in one object and attaches them to the controller as a single component at
// the end. The HUD, controls, player, city, audio and spawners must be built by then, since the
// entries refer to their nodes. The keys are plain strings, so the compiler does not notice a
// changed letter; odd spellings such as rIDEiNS and dROWNING have to stay as they are.
void wire_director(Node& controller, const Wiring& w) {
    const Hud& h = w.hud;
    const Controls& c = w.controls;
    const Player& p = w.player;
    const City& city = w.city;
    const Audio& a = w.audio;
    const Spawners& s = w.spawners;
    const LevelTables& t = w.tables;

    json f = json::object();
    // Player forms and controls.
    f["_robots"] = refs(by_selection(p.robots));
    f["_cars"] = refs(by_selection(p.cars));
    f["_anim"] = refs(by_selection(p.anims));
    // Each of these lists gathers what goes with one form: the robot's controls with its attacks
    // from the HUD, and the car's controls with the car camera.
    f["_robotControlls"] = refs({c.robot, h.robot_attacks});
    f["_carControls"] = refs({c.car, w.cameras.car});
    // The car slider is reached through this list, through carSlider and through
    // ThingstoOfForDragon. All three refer to one node, so switching it through one field affects
    // the others.
    f["_carObjects"] = refs({h.car_slider});
    f["carObject"] = ref(h.car_extras);
    // These are the two steering panels whose buttons are bound to changeToTilt and changetoUi on
    // this same component.
    f["_ui"] = ref(c.touch_steer);
    f["_tilt"] = ref(c.tilt_steer);
    f["_change"] = ref(c.robot_transform);
    f["sliders"] = refs(h.sliders);
    f["carSlider"] = ref(h.car_slider);
    f["robotSlider"] = ref(h.robot_slider);
    f["dragonSlider"] = ref(h.dragon_slider);
    f["GamePlaySound"] = ref(a.game_play_sound);
    f["snd"] = ref(a.snd);
    f["sndBtnOn"] = ref(c.snd_btn_on);
    f["sndBtnOff"] = ref(c.snd_btn_off);
    f["TransformParticles"] = ref(p.transform_particles);
    f["TransformationSound"] = ref(a.transformation);
    f["ObjectsToOff"] = refs(city.objects_to_off);
    // The robot's and the car's bars mean nothing to the dragon.
    f["ThingstoOfForDragon"] = refs({h.robot_slider, h.car_slider, h.robot_attacks});
    f["DragonMain"] = ref(c.dragon_main);
    f["Dragon"] = ref(p.dragon);
    f["RobotBtnDragon"] = ref(c.robot_btn_dragon);
    // Stored as it comes, without ref(), like the eagle, dragon and train sounds further down.
    f["skyboxEarth"] = w.sky_earth;
    f["FlyingAi"] = ref(s.flying_ai);
    // Receives the same object to write into, so it has to run before f is handed over at the end.
    wire_ride_ins(f, w.ride_ins);
    f["dROWNING"] = ref(h.drowning);
    f["drowningfill"] = ref(h.drowning_fill);

    // Spawning and level layout.
    f["carPos"] = refs(city.car_pos);
    f["carPos2"] = refs(city.car_pos2);
    f["Points"] = refs(city.points);
    f["transfID"] = ints(t.transf_id);
    f["BuildingsAll"] = ref(city.buildings_all);
    f["BuildingForDestroy"] = ref(city.buildings_for_destroy);
    f["rIDEiNS"] = ref(city.ride_in_spots);
    f["RideIns"] = ref(city.ride_ins);
    f["rhinoSpawner"] = ref(s.rhino_spawner);
    f["spawnerObject"] = ref(s.spawner_object);
    f["enemiesObjectCityDist"] = ref(s.enemies_object_city_dist);
    f["LevelManager"] = ref(s.level_manager);
    f["enemies"] = ref(s.enemies);
    f["enemiesObject"] = ref(s.enemies_object);
    f["MummySeason"] = ref(s.mummy_season);

    // Briefing.
    f["rampage"] = ref(h.rampage);
    f["rampageText"] = ref(h.rampage_text);
    f["rampageStatement"] = strings(t.rampage_statement);
    f["rhino"] = refs(h.rhino);
    f["rhinoId"] = ints(t.rhino_id);
    f["rhinoOneImgs"] = refs(h.rhino_one_imgs);
    // Here rhinoText and enemyName are single nodes, while the keys of the same name ending in 2
    // and 3 hold lists. That is why ref() and refs() alternate in this block.
    f["rhinoText"] = ref(h.rhino_text);
    f["enemyName"] = ref(h.enemy_name);
    f["rhinoTwoImgs"] = refs(h.rhino_two_imgs);
    f["rhinoTwo2Img"] = refs(h.rhino_two2_img);
    f["rhinoText2"] = refs(h.rhino_text2);
    f["enemyName2"] = refs(h.enemy_name2);
    f["rhinoThree1"] = refs(h.rhino_three1);
    f["rhinoThree2"] = refs(h.rhino_three2);
    f["rhinoThree3"] = refs(h.rhino_three3);
    f["rhinoText3"] = refs(h.rhino_text3);
    f["enemyName3"] = refs(h.enemy_name3);
    f["rhinoStatement"] = strings(t.rhino_statement);
    f["rhinoStatementText"] = ref(h.rhino_statement_text);
    f["skip"] = ref(h.skip);
    f["CityDistructionText"] = ref(h.city_destruction);
    f["cityDistructionTEXT"] = ref(h.city_destruction_text);
    // Despite its ending this key holds a list of strings, while CityDistructionText and
    // cityDistructionTEXT above refer to nodes.
    f["CityDistructionOBJ"] = strings(t.city_destruction_obj);
    f["OpenWorld"] = ref(h.open_world);
    f["openWorldText"] = ref(h.open_world_text);
    f["openWorldStatements"] = strings(t.open_world_statements);

    // HUD and panels.
    f["scoreText"] = ref(h.score_text);
    f["levelText"] = ref(h.level_text);
    f["timeText"] = ref(h.time_text);
    f["EnemyKilledText"] = ref(h.kill_text);
    f["currentDimond"] = ref(h.gem_text);
    f["_total"] = ref(h.total_text);
    f["name"] = ref(h.name_text);
    f["targetsNames"] = strings(t.targets_names);
    f["ScoreAnim"] = ref(h.score_anim);
    f["pointsObject"] = ref(h.points_object);
    f["timeObject"] = ref(h.time_object);
    f["miniMap"] = ref(h.mini_map);
    f["pauseBtn"] = ref(h.pause_btn);
    f["_stats"] = ref(h.stats);
    f["_startmission"] = ref(h.start_mission);
    f["ctscn"] = ref(w.cut_scenes.cut_scene);
    f["_popup"] = ref(h.popup);
    f["_failed"] = ref(h.failed);
    f["pause"] = ref(h.pause);
    f["InfoPannel"] = ref(h.info_panel);
    f["dimpond_pickup_message"] = ref(h.diamond_message);
    f["hand"] = ref(h.hand);
    f["missionCompleted"] = ref(h.mission_completed);
    f["_enemyPar1"] = ref(s.enemy_parent);
    // Whatever the key suggests, this holds the main camera, the same node as _tcam and _cam
    // below.
    f["crosshair"] = ref(w.cameras.main);

    // Level tables and outcome.
    f["scores"] = ints(t.scores);
    f["EnemiesAmount"] = ints(t.enemies_amount);
    f["LevelReward"] = ints(t.level_reward);
    f["LevelDiamonds"] = ints(t.level_diamonds);
    // The other level tables here are whole numbers and go through ints(). The times are doubles,
    // and ints() would not take them.
    f["timeTotal"] = numbers(t.time_total);
    f["victoryCutsean"] = refs(w.cut_scenes.victory);
    // The spawners go too: a won level wakes and replaces no more enemies.
    f["ThingsToOff"] = refs({c.robot, c.car, c.dragon_main, h.robot_attacks, h.pause_btn, s.rhino_spawner,
                             s.spawner_object, s.flying_ai});
    f["KivCanvas"] = ref(c.canvas);
    f["victoryTag"] = ref(h.victory_tag);
    f["completePannelopenworld"] = ref(h.complete_open_world);
    f["fakeFire"] = ref(h.fake_fire);
    f["bools"] = json::array({false, false, false});

    // Audio.
    f["_click"] = ref(a.click);
    f["bg"] = ref(a.bg);
    f["bgMusic"] = ref(a.bg_music);
    f["tick"] = ref(a.tick);
    f["_levelUpSnd"] = ref(a.level_up);
    f["_levelUpSnd1"] = ref(a.level_up1);
    f["_levelfailedSnd"] = ref(a.level_failed);
    f["buildblast"] = ref(a.build_blast);
    f["carblast"] = ref(a.car_blast);
    // This is the sound. The similar keys realFire and fakeFire refer to the touch button from the
    // controls and to a HUD node.
    f["fire"] = ref(a.fire);
    f["EnemyDieVo"] = strings(a.enemy_die_vo);
    f["EnemyDeathAud"] = ref(a.enemy_death);
    f["HaliSound"] = ref(a.heli);
    f["JetSOund"] = ref(a.jet);
    f["EagleSound"] = a.eagle;
    f["DragoinRoadSound"] = a.dragon_roar;
    f["TrainHorn"] = a.train_horn;

    // Weapons and powers.
    f["realButtons"] = refs(h.real_buttons);
    f["activeButtons"] = refs(h.active_buttons);
    f["powerImg"] = ref(h.power_img);
    f["powerSprites"] = strings(h.power_sprites);
    f["newPowerPopus"] = ref(h.new_power);
    f["powerPanel"] = ref(h.power_panel);
    f["powerText"] = ref(h.power_text);
    // The pickers come from the city, the nitrous button and its gauge from the car controls. Both
    // of those start switched off, so they stay hidden until something turns them on.
    f["_nosPicker"] = refs(city.nos_pickers);
    f["_nos"] = ref(c.nos);
    f["_nosimg"] = ref(c.nos_img);
    f["WLDragon"] = ref(p.dragon_launcher);
    f["WLDragon2"] = ref(p.dragon_launcher2);
    f["DelayTimer"] = 0.5;

    // Set for the scene's readers, read by no operation of the director.
    f["carPosNEw"] = refs(city.car_pos);
    f["carPosNEw2"] = refs(city.car_pos2);
    f["_tcam"] = ref(w.cameras.main);
    f["_cam"] = ref(w.cameras.main);
    f["_carCam"] = ref(w.cameras.car);
    // The same node as _change above, so the two entries have to be kept in step.
    f["changeButton"] = ref(c.robot_transform);
    f["realFire"] = ref(c.fire);
    // This and carControl refer to single nodes, where _robotControlls and _carControls hold lists
    // that contain the same two sets.
    f["playerControl"] = ref(c.robot);
    f["carControl"] = ref(c.car);
    f["enemySprites"] = strings(h.enemy_sprites);
    f["fakeButtons"] = refs(h.fake_buttons);

    // The starting form family: a level's transfID entry then picks robot or
    // car; city destruction keeps this flag and starts as the dragon.
    f["_car"] = true;
    f["_robot"] = false;

    // Runs after the entries above, so if it writes a key that is already set, its value is the
    // one that stays.
    wire_flying(f, w.flying, p);

    // The object is moved away here, so nothing can be added to it afterwards. The component name
    // must match the one used in the button bindings, or they would name a component the
    // controller does not have.
    controller.add("mycontroller", std::move(f));
}

}  // namespace gen
